// Typed replies beneath the listener entry execute(int, void*): a listener
// registers one handler per message (msg::X traits of Messages.h) and its
// execute hands the id and the reply to dispatch. The id compare and the
// cast to the message's reply structure happen here and nowhere else, so a
// handler cannot be given another message's reply. The HTTP envelope's
// replies take the same path by command (HttpReplies).
#pragma once
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "client/Protocol/HttpProto.h"
#include "client/Protocol/Messages.h"
#include "client/Protocol/WyzStream.h"

namespace msg {

namespace detail {

enum class Form { None, NoReply, ByReference, ByPointer };

template <typename R>
constexpr bool isResult() {
  return std::is_void<R>::value || std::is_same<R, bool>::value;
}

template <typename F, typename... A>
constexpr bool callable() {
  if constexpr (std::is_invocable<F&, A...>::value) {
    return isResult<std::invoke_result_t<F&, A...>>();
  } else {
    return false;
  }
}

// How F takes message M's reply: with nothing where M has no reply
// structure; else by const reference (called only when the structure is
// there) or by const pointer (also called with null).
template <typename M, typename F>
constexpr Form formOf() {
  using Reply = typename M::Reply;
  if constexpr (std::is_void<Reply>::value) {
    return callable<F>() ? Form::NoReply : Form::None;
  } else if constexpr (callable<F, const Reply&>()) {
    return Form::ByReference;
  } else if constexpr (callable<F, const Reply*>()) {
    return Form::ByPointer;
  } else {
    return Form::None;
  }
}

template <typename F, typename... A>
bool taken(F& f, A&&... a) {
  if constexpr (std::is_void<std::invoke_result_t<F&, A...>>::value) {
    f(std::forward<A>(a)...);
    return true;
  } else {
    return f(std::forward<A>(a)...);
  }
}

// A member function bound to its object, callable only as the member is.
template <typename C, typename Fn>
struct Member {
  C* self;
  Fn fn;
  template <typename... A>
  auto operator()(A&&... a) const
      -> decltype((std::declval<C*>()->*std::declval<Fn>())(std::forward<A>(a)...)) {
    return (self->*fn)(std::forward<A>(a)...);
  }
};

}  // namespace detail

// Whether F handles message M's reply: it takes the reply structure (const
// reference or const pointer), or nothing where M has none, and returns
// void (the reply is taken) or bool (whether it is taken).
template <typename M, typename F>
constexpr bool isReplyHandler = detail::formOf<M, F>() != detail::Form::None;

// One listener's handlers, by message.
class Replies {
 public:
  // Registers the handler of message M. A message has one handler: a second
  // registration is refused (false) and the first one stays.
  template <typename M, typename F>
  bool on(F handler) {
    static_assert(isReplyHandler<M, F>, "the handler does not take this message's reply");
    if (handles(M::kId)) return false;
    m_entries.push_back({M::kId, wrap<M>(std::move(handler))});
    return true;
  }
  // The same for a member function of the listener.
  template <typename M, typename C, typename B, typename Fn>
  bool on(C* self, Fn B::*fn) {
    return on<M>(detail::Member<C, Fn B::*>{self, fn});
  }

  // Offers a reply: false for an id with no handler here (so the next
  // listener is asked) and for an absent structure that a by-reference
  // handler would need; else whether the handler took it.
  bool dispatch(int msgId, void* reply) const {
    for (const Entry& e : m_entries)
      if (e.id == msgId) return e.call(reply);
    return false;
  }

  bool handles(int msgId) const {
    for (const Entry& e : m_entries)
      if (e.id == msgId) return true;
    return false;
  }

 private:
  struct Entry {
    int id;
    std::function<bool(void*)> call;
  };

  template <typename M, typename F>
  static std::function<bool(void*)> wrap(F f) {
    using Reply = typename M::Reply;
    constexpr detail::Form form = detail::formOf<M, F>();
    if constexpr (form == detail::Form::NoReply) {
      return [f](void*) mutable { return detail::taken(f); };
    } else if constexpr (form == detail::Form::ByReference) {
      return [f](void* reply) mutable {
        if (!reply) return false;
        return detail::taken(f, *static_cast<const Reply*>(reply));
      };
    } else {
      return [f](void* reply) mutable { return detail::taken(f, static_cast<const Reply*>(reply)); };
    }
  }

  std::vector<Entry> m_entries;
};

// Whether F handles the reply of HTTP command M: M travels in the envelope,
// has a reply structure, and F takes it by const reference and returns void
// or bool.
template <typename M, typename F>
constexpr bool isHttpReplyHandler =
    M::kTransport == Transport::Http && !std::is_void<typename M::Reply>::value &&
    detail::formOf<M, F>() == detail::Form::ByReference;

// One HTTP callback's handlers, by the envelope's command. The callback's
// handleMessage hands the envelope on to dispatch, which reads the body as
// the command's reply structure for that command's handler only.
class HttpReplies {
 public:
  // Registers the handler of command M; a second one of M is refused
  // (false) and the first stays.
  template <typename M, typename F>
  bool on(F handler) {
    static_assert(M::kTransport == Transport::Http, "not a command of the HTTP envelope");
    static_assert(isHttpReplyHandler<M, F>, "the handler does not take this command's reply");
    if (handles(M::kId)) return false;
    m_entries.push_back({M::kId, wrap<M>(std::move(handler))});
    return true;
  }
  template <typename M, typename C, typename B, typename Fn>
  bool on(C* self, Fn B::*fn) {
    return on<M>(detail::Member<C, Fn B::*>{self, fn});
  }
  // Run, after the drop is logged, when the body of a command handled here
  // does not read as its reply (the callback takes down what waits for it).
  void onUnreadable(std::function<void(int command)> fn) { m_unreadable = std::move(fn); }

  // Hands on the envelope the communication manager gives (a
  // HttpProto::THttpComm, or null). False, and logged, for a command with
  // no handler here and for a body that does not read; false for no
  // envelope; else whether the handler took the reply.
  bool dispatch(void* envelope) const;
  bool dispatch(const HttpProto::THttpComm& envelope) const;

  bool handles(int command) const {
    for (const Entry& e : m_entries)
      if (e.command == command) return true;
    return false;
  }

 private:
  using Body = std::vector<char>;
  struct Entry {
    int command;
    // False in `read` when the body did not read; else whether taken.
    std::function<bool(const Body&, bool& read)> call;
  };
  // Reads `body` into `out`: false when it does not read.
  template <typename T>
  static bool readBody(const Body& body, T& out);

  template <typename M, typename F>
  static std::function<bool(const Body&, bool&)> wrap(F f) {
    using Reply = typename M::Reply;
    return [f](const Body& body, bool& read) mutable {
      Reply reply;
      read = readBody(body, reply);
      return read && detail::taken(f, static_cast<const Reply&>(reply));
    };
  }

  std::vector<Entry> m_entries;
  std::function<void(int)> m_unreadable;
};

template <typename T>
bool HttpReplies::readBody(const Body& body, T& out) {
  try {
    oyb::WyzReader r(reinterpret_cast<const unsigned char*>(body.data()), body.size());
    out.readFrom(r);
  } catch (...) {
    return false;
  }
  return true;
}

}  // namespace msg
