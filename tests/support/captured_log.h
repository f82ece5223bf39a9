#pragma once
// Routes the default spdlog logger into a string for as long as the scope lives, at every level, each
// line written as "<level>|<message>", and puts the previous logger back afterwards.
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <sstream>
#include <string>

namespace TestSupport {

class CapturedLog {
public:
    CapturedLog() : _previous(spdlog::default_logger()) {
        auto sink = std::make_shared<spdlog::sinks::ostream_sink_st>(_out);
        auto logger = std::make_shared<spdlog::logger>("captured", sink);
        logger->set_pattern("%l|%v");
        logger->set_level(spdlog::level::trace);
        spdlog::set_default_logger(logger);
    }
    ~CapturedLog() { spdlog::set_default_logger(_previous); }
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    std::string Text() const { return _out.str(); }

private:
    std::ostringstream _out;
    std::shared_ptr<spdlog::logger> _previous;
};

}  // namespace TestSupport
