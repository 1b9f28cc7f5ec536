#pragma once
// Lets a window notify its owner without knowing the owner's class.

template <typename Signature>
class CCallback;

template <typename R, typename... Args>
class CCallback<R(Args...)> {
public:
    virtual ~CCallback() = default;
    virtual R Invoke(Args... args) = 0;
};

template <typename Target, typename Signature>
class CMemberCallback;

template <typename Target, typename R, typename... Args>
class CMemberCallback<Target, R(Args...)> : public CCallback<R(Args...)> {
public:
    using Member = R (Target::*)(Args...);

    CMemberCallback(Target* target, Member member) : target_(target), member_(member) {}

    R Invoke(Args... args) override { return (target_->*member_)(args...); }

private:
    Target* target_;
    Member member_;
};

// The notification the map view sends to the editor frame.
using CNotifyCallback = CCallback<void()>;
