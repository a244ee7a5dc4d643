#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// The engine's debug log: plain text lines, one per call, written to standard error.
/// Scripts and tests wait on these lines; no game behaviour depends on them. Whoever owns a run
/// attaches what listens to it (`LogSink`, `LogCapture`) and quietens it (`LogQuiet`) for as long
/// as it holds the guard, so nothing is left attached or silenced when the owner goes.
class Log {
  public:
    using Sink = std::function<void(std::string_view)>;

    /// Writes one line (no trailing newline needed) to stderr and to every attached sink.
    static void line(std::string_view text);
    /// A line a player needs to see (the game plays silent): logged as any line, and also
    /// handed to the notice sink (`LogNotices`), which shows it where the log is not.
    static void notice(std::string_view text);

  private:
    friend class LogSink;
    friend class LogQuiet;
    friend class LogNotices;
    /// Installs a sink that sees every line; returns the previous one.
    static Sink setSink(Sink sink);
    /// Installs where notices go besides the log; returns the previous one.
    static Sink setNoticeSink(Sink sink);
    /// Switches the copy to standard error on or off; returns whether it was on.
    static bool setEcho(bool on);
};

/// Hands every line to `sink` (then to the sink attached before it) for the lifetime of the
/// object, restoring the previous sink afterwards.
class LogSink {
  public:
    explicit LogSink(Log::Sink sink);
    ~LogSink();
    LogSink(const LogSink&) = delete;
    LogSink& operator=(const LogSink&) = delete;

  private:
    Log::Sink previous_;
};

/// Keeps the copy to standard error off for the lifetime of the object (benchmarks and noisy
/// tests), then puts back what was there, whatever way the holder leaves.
class LogQuiet {
  public:
    LogQuiet();
    ~LogQuiet();
    LogQuiet(const LogQuiet&) = delete;
    LogQuiet& operator=(const LogQuiet&) = delete;

  private:
    bool previous_;
};

/// Hands every notice (`Log::notice`) to `sink` for the lifetime of the object: a window run's
/// terminal while its log goes to a file. Without one, notices are log lines like any other.
class LogNotices {
  public:
    explicit LogNotices(Log::Sink sink);
    ~LogNotices();
    LogNotices(const LogNotices&) = delete;
    LogNotices& operator=(const LogNotices&) = delete;

  private:
    Log::Sink previous_;
};

/// Captures the log for the lifetime of the object, restoring the previous sink afterwards.
class LogCapture {
  public:
    LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// Every line written since construction, in order.
    const std::vector<std::string>& lines() const { return lines_; }
    /// Whether any captured line contains the text.
    bool contains(std::string_view text) const;

  private:
    std::vector<std::string> lines_;
    LogSink sink_;
};

} // namespace platform
