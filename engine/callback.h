// A reference to any callable taking one argument, for the engine to call
// back without a copy, a heap block or a virtual call. The callable must
// outlive the call it is given to.
#pragma once

#include <memory>
#include <type_traits>

template <class Arg>
class callback {
public:
    template <class F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, callback> && std::is_invocable_v<F&, Arg>)
    callback(F&& f)  // NOLINT(google-explicit-constructor): a lambda passes as it is
        : target(const_cast<void*>(static_cast<const void*>(std::addressof(f)))),
          call([](void* t, Arg a) { (*static_cast<std::remove_reference_t<F>*>(t))(a); })
    {
    }

    void operator()(Arg a) const { call(target, a); }

private:
    void* target;
    void (*call)(void*, Arg);
};
