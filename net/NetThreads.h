#pragma once
// The platform's pool threads for sockets: one asio io_context that two threads run, started on
// first use and stopped at exit. Completions run here; everything else of the system runs on the
// main loop.
#include <asio/io_context.hpp>

namespace jex {

class NetThreads {
  public:
    static constexpr int Count = 2;
    static asio::io_context& Context();
};

}  // namespace jex
