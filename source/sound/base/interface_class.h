#pragma once

namespace QZSoundLib2017 {

/// The base of the library's interfaces.
class InterfaceClass {
public:
    virtual ~InterfaceClass() = default;
};

class IUncopyable {
public:
    IUncopyable(const IUncopyable&) = delete;
    IUncopyable& operator=(const IUncopyable&) = delete;

protected:
    IUncopyable() = default;
    ~IUncopyable() = default;
};

}  // namespace QZSoundLib2017
