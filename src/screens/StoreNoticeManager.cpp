/*
 * Shows notices in one panel: first the start-up message that start takes from the context, then
 * whatever frame takes from the store. Both go through show, which keeps the unwrapped text in
 * shown_, so a notice that arrives while the panel is up extends that text and the whole is
 * wrapped again. The OK button empties the text and turns the panel off.
 */
#include "screens/StoreNoticeManager.hpp"

#include "engine/core/Object.hpp"
#include "engine/core/Scene.hpp"
#include "engine/store/KeyValueStore.hpp"
#include "engine/ui/Text.hpp"

#include <cassert>

namespace screens {

namespace {

/// Characters a line of the panel holds at its font size.
constexpr std::size_t lineWidth = 34;

} // namespace

void StoreNoticeManager::start()
{
    assert(storeNoticeObj != nullptr && storeNoticeText != nullptr);
    storeNoticeObj->setActive(false);
    // The message belongs to this run's start, so a scene reload does not show it again.
    std::string message = std::move(scene().context().startupMessage);
    // A moved-from string holds an unspecified value, so this clear is what makes a later start
    // find it empty.
    scene().context().startupMessage.clear();
    if (!message.empty()) {
        show(message);
    }
}

void StoreNoticeManager::frame()
{
    if (std::string notice = scene().store().takeNotice(); !notice.empty()) {
        show(notice);
    }
}

void StoreNoticeManager::show(const std::string& message)
{
    shown_ = storeNoticeObj->activeSelf() && !shown_.empty() ? shown_ + "\n\n" + message : message;
    storeNoticeText->setText(wrap(shown_, lineWidth));
    storeNoticeObj->setActive(true);
}

void StoreNoticeManager::storeNoticeOkBtn()
{
    shown_.clear();
    storeNoticeObj->setActive(false);
}

// A newline ends a paragraph, and an empty paragraph stays as a blank line once some text has been
// output. Runs of spaces shrink to one.
std::string StoreNoticeManager::wrap(const std::string& message, std::size_t width)
{
    std::string out;
    std::string line;
    const auto flush = [&] {
        out += out.empty() ? line : "\n" + line;
        line.clear();
    };
    const auto addWord = [&](std::string word) {
        while (word.size() > width) {
            // A long path breaks after a '/', else wherever the line ends.
            std::size_t cut = word.rfind('/', width - 1);
            // With width 10, "/home/user/saves" is cut after the '/' at index 5, giving "/home/"
            // and "user/saves". A '/' at index 0 does not count, as it would leave a lone "/" on a
            // line.
            cut = cut == std::string::npos || cut == 0 ? width : cut + 1;
            if (!line.empty()) {
                flush();
            }
            line = word.substr(0, cut);
            flush();
            word = word.substr(cut);
        }
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            flush();
        }
        line += line.empty() ? word : " " + word;
    };
    std::size_t start = 0;
    while (start <= message.size()) {
        const std::size_t end = std::min(message.find('\n', start), message.size());
        const std::string paragraph = message.substr(start, end - start);
        std::size_t at = 0;
        while (at < paragraph.size()) {
            const std::size_t space = std::min(paragraph.find(' ', at), paragraph.size());
            if (space > at) {
                addWord(paragraph.substr(at, space - at));
            }
            at = space + 1;
        }
        flush();
        start = end + 1;
    }
    return out;
}

} // namespace screens
