#include "net/NetThreads.h"

#include <fmt/format.h>

#include <asio/executor_work_guard.hpp>
#include <thread>
#include <vector>

#include "platform/engine/Log.h"

namespace jex {

namespace {

class Pool {
  public:
    Pool() : work_(asio::make_work_guard(io_)) {
        // Completions log. Touching the log first makes its state before this pool, so that at exit
        // the pool stops (and its threads are joined) before the log goes away.
        engine::Log::RemoveSink(0);
        for (int i = 0; i < NetThreads::Count; ++i) threads_.emplace_back([this] { Run(); });
    }
    ~Pool() {
        work_.reset();
        io_.stop();
        for (auto& t : threads_) t.join();
    }
    asio::io_context& io() { return io_; }

  private:
    void Run() {
        // A completion handler catches what it can; anything that still escapes is logged here and
        // the thread goes on serving the others.
        for (;;) {
            try {
                io_.run();
                return;
            } catch (const std::exception& e) {
                engine::Log::Error(fmt::format("NetWork, socket thread error: {0}", e.what()));
            }
        }
    }

    asio::io_context io_;
    asio::executor_work_guard<asio::io_context::executor_type> work_;
    std::vector<std::thread> threads_;
};

}  // namespace

asio::io_context& NetThreads::Context() {
    static Pool pool;
    return pool.io();
}

}  // namespace jex
