#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// The engine's debug log: plain text lines, one per call, written to standard error.
/// Scripts and tests wait on these lines; no game behaviour depends on them.
class Log {
  public:
    using Sink = std::function<void(std::string_view)>;

    /// Writes one line (no trailing newline needed) to stderr and to the capturing sink, if any.
    static void line(std::string_view text);

    /// Installs a sink that sees every line (tests, the script runner); returns the previous one.
    static Sink setSink(Sink sink);

    /// Switches the copy to standard error on or off (benchmarks and noisy tests turn it off).
    static void setEcho(bool on);
};

/// Captures the log for the lifetime of the object, restoring the previous sink afterwards.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// Every line written since construction, in order.
    const std::vector<std::string>& lines() const { return lines_; }
    /// Whether any captured line contains the text.
    bool contains(std::string_view text) const;

  private:
    std::vector<std::string> lines_;
    Log::Sink previous_;
};

} // namespace platform
