/*
 * Passes each line to standard error and to one sink slot, and each notice to a second slot as
 * well. The guard classes swap a slot or the echo flag and put back what they found, so nested
 * guards must end in the reverse order of their making.
 */
#include "engine/core/Log.hpp"

#include <cstdio>

namespace platform {

namespace {
// A local static is built on first use, so logging works even from another static object's
// constructor.
Log::Sink& sink()
{
    static Log::Sink instance;
    return instance;
}
Log::Sink& noticeSink()
{
    static Log::Sink instance;
    return instance;
}
bool& echo()
{
    static bool instance = true;
    return instance;
}
} // namespace

void Log::line(std::string_view text)
{
    if (echo()) {
        // A string_view need not end in a zero byte, so the length is passed as the precision.
        std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
    }
    if (sink()) {
        sink()(text);
    }
}

void Log::notice(std::string_view text)
{
    line(text);
    if (noticeSink()) {
        noticeSink()(text);
    }
}

Log::Sink Log::setNoticeSink(Sink newSink)
{
    Sink old = std::move(noticeSink());
    noticeSink() = std::move(newSink);
    return old;
}

Log::Sink Log::setSink(Sink newSink)
{
    Sink old = std::move(sink());
    sink() = std::move(newSink);
    return old;
}

bool Log::setEcho(bool on)
{
    const bool was = echo();
    echo() = on;
    return was;
}

LogSink::LogSink(Log::Sink sink)
{
    // The lambda reads previous_ through this at each call, so the guard must stay at its address
    // while attached.
    previous_ = Log::setSink([this, own = std::move(sink)](std::string_view text) {
        own(text);
        if (previous_) {
            previous_(text);
        }
    });
}

LogSink::~LogSink()
{
    Log::setSink(std::move(previous_));
}

LogNotices::LogNotices(Log::Sink sink) : previous_(Log::setNoticeSink(std::move(sink))) {}

LogNotices::~LogNotices()
{
    Log::setNoticeSink(std::move(previous_));
}

LogQuiet::LogQuiet() : previous_(Log::setEcho(false)) {}

LogQuiet::~LogQuiet()
{
    Log::setEcho(previous_);
}

// lines_ is declared before sink_, so it exists before the sink is attached and outlives its
// removal.
LogCapture::LogCapture() : sink_([this](std::string_view text) { lines_.emplace_back(text); }) {}

bool LogCapture::contains(std::string_view text) const
{
    for (const auto& l : lines_) {
        if (l.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

} // namespace platform
