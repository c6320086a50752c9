#pragma once
// The one place that includes the coroutine header: the browser toolchain's C++ library
// only ships the experimental one.
#if __has_include(<coroutine>)
#include <coroutine>
namespace fb::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace fb::coro
#else
#include <experimental/coroutine>
namespace fb::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace fb::coro
#endif
