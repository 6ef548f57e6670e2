// Holds the one instance of a class behind a static pointer. A class derives
// from CKEMSingleton<Itself>; building it registers it, destroying it clears
// the pointer. The application object, the interface manager, the input
// manager and the sound manager use it; the log registers itself directly
// (CKEMLog.h), and its pointer lives in the core library so that the program
// and every plug-in share it.
#pragma once

template <typename T>
class CKEMSingleton {
public:
    // The object is still being built here, so its dynamic type is not yet T; the cast
    // only adjusts the address, which the vptr check cannot know.
    __attribute__((no_sanitize("vptr"))) CKEMSingleton() { ms_Singleton = static_cast<T*>(this); }
    ~CKEMSingleton() { ms_Singleton = nullptr; }

    // Assigning an object never moves the registration.
    CKEMSingleton(const CKEMSingleton&) = default;
    CKEMSingleton& operator=(const CKEMSingleton&) { return *this; }

    // Null before the instance is built and after it is destroyed.
    static T* GetSingletonPtr() { return ms_Singleton; }
    static T& GetSingleton() { return *ms_Singleton; }

    // Public so that a class that does not derive from the template (the log)
    // can register itself.
    static T* ms_Singleton;
};

template <typename T>
T* CKEMSingleton<T>::ms_Singleton = nullptr;
