#pragma once

// A counted reference to a host object (a clip or a frame): one pointer, as
// the host passes it, counting through the object's AddRef and Release.
template <class T>
class CountedPointer {
public:
    CountedPointer() : p(nullptr) {}
    CountedPointer(T* object) : p(object) {
        if (p) p->AddRef();
    }
    CountedPointer(const CountedPointer& other) : p(other.p) {
        if (p) p->AddRef();
    }
    ~CountedPointer() {
        if (p) p->Release();
    }
    // The new object is counted before the old one is let go, as the host does.
    CountedPointer& operator=(const CountedPointer& other) {
        if (other.p) other.p->AddRef();
        if (p) p->Release();
        p = other.p;
        return *this;
    }

    T* operator->() const { return p; }
    T& operator*() const { return *p; }
    T* get() const { return p; }
    explicit operator bool() const { return p != nullptr; }

private:
    T* p;
};
