#include "ui/TypeTextComponent.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <stdexcept>
#include <vector>

#include "platform/engine/SceneObject.h"

namespace jex {

namespace {
void Fields(engine::ComponentType& t) {
    t.Field("_defaultSpeed", &TypeTextComponent::_defaultSpeed).Reference("label", &TypeTextComponent::label);
}

constexpr std::string_view kSpeedMarker = "[speed=";
constexpr std::string_view kColorTag = "<color=#";
constexpr std::string_view kSizeTag = "<size=";
constexpr std::string_view kIconTag = "<quad name=";

// The text cut into its characters: one UTF-8 sequence each, so that typing never shows half a
// character; a byte that starts no valid sequence is a character of its own.
std::vector<std::string_view> Characters(std::string_view s) {
    std::vector<std::string_view> out;
    for (std::size_t i = 0; i < s.size();) {
        const auto lead = static_cast<unsigned char>(s[i]);
        std::size_t n = lead < 0x80                   ? 1
                        : lead >= 0xC2 && lead < 0xE0 ? 2
                        : lead >= 0xE0 && lead < 0xF0 ? 3
                        : lead >= 0xF0 && lead < 0xF5 ? 4
                                                      : 1;
        if (i + n > s.size()) n = 1;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) n = 1;
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

// A decimal number, optionally signed, the whole text and nothing else.
std::optional<float> ParseDecimal(std::string_view s) {
    std::size_t i = (!s.empty() && (s[0] == '-' || s[0] == '+')) ? 1 : 0;
    bool digits = false, point = false;
    for (std::size_t k = i; k < s.size(); ++k) {
        if (s[k] >= '0' && s[k] <= '9') {
            digits = true;
        } else if (s[k] == '.' && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    if (!digits) return std::nullopt;
    if (s[0] == '+') s.remove_prefix(1);
    float v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::fixed);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// The characters of a text, looked at by position as typing does.
class Chars {
  public:
    explicit Chars(std::string_view text) : c_(Characters(text)) {}
    std::size_t size() const { return c_.size(); }
    // Whether the ASCII text s starts at character i.
    bool At(std::size_t i, std::string_view s) const {
        if (i + s.size() > c_.size()) return false;
        for (std::size_t k = 0; k < s.size(); ++k)
            if (c_[i + k].size() != 1 || c_[i + k][0] != s[k]) return false;
        return true;
    }
    // The first character ch at or after from, or size().
    std::size_t Find(char ch, std::size_t from) const {
        for (std::size_t k = from; k < c_.size(); ++k)
            if (At(k, std::string_view(&ch, 1))) return k;
        return c_.size();
    }
    // Characters from .. to - 1 (to at most size()).
    std::string Join(std::size_t from, std::size_t to) const {
        std::string s;
        for (std::size_t k = from; k < std::min(to, c_.size()); ++k) s += c_[k];
        return s;
    }

  private:
    std::vector<std::string_view> c_;
};

// text without its speed markers: each with its number up to and including the next "]", or to the
// end of the text when none follows.
std::string StripSpeedMarkers(std::string_view text) {
    const Chars c(text);
    std::string out;
    for (std::size_t i = 0; i < c.size();) {
        if (c.At(i, kSpeedMarker)) {
            i = c.Find(']', i + kSpeedMarker.size()) + 1;
        } else {
            out += c.Join(i, i + 1);
            ++i;
        }
    }
    return out;
}
}  // namespace

JEX_DEFINE_COMPONENT(TypeTextComponent, engine::Component, "TypeTextComponent", &Fields)

engine::Text& TypeTextComponent::Label() const {
    engine::Text* t = label.get();
    if (!t)
        throw std::runtime_error("TypeTextComponent on " + sceneObject()->name() +
                                 " has no text to write to");
    return *t;
}

void TypeTextComponent::SetText(const std::string& text, float speed) {
    if (!label) label = sceneObject()->GetComponent<engine::Text>();
    if (speed <= 0) speed = _defaultSpeed;
    _defaultSpeed = speed;
    _finalText = StripSpeedMarkers(text);
    Label().setText("");
    if (_typeTextCoroutine) StopRoutine(_typeTextCoroutine);
    _typeTextCoroutine.reset();
    if (sceneObject()->activeInHierarchy()) {
        // A text with nothing to wait for ends inside this call; the handle is stored all the same.
        _typeTextCoroutine = StartRoutine(TypeText(text), "TypeText");
    } else {
        Label().setText(_finalText);
    }
}

void TypeTextComponent::SkipTypeText() {
    if (_typeTextCoroutine) StopRoutine(_typeTextCoroutine);
    _typeTextCoroutine.reset();
    if (!label) label = sceneObject()->GetComponent<engine::Text>();
    if (engine::Text* t = label.get()) t->setText(_finalText);
    Complete();
}

void TypeTextComponent::Complete() {
    // A copy: the callback may store the next one, or start the next text.
    if (OnComplete done = _onCompleteCallback) done();
}

engine::Routine TypeTextComponent::TypeText(std::string text) {
    const Chars c(text);
    _currentText.clear();
    float delay = _defaultSpeed;
    std::string_view openTag;
    for (std::size_t i = 0; i < c.size(); ++i) {
        if (c.At(i, kSpeedMarker)) {
            const std::size_t close = c.Find(']', i + kSpeedMarker.size());
            delay = ParseDecimal(c.Join(i + kSpeedMarker.size(), close)).value_or(kFallbackSpeed);
            i = close;  // the loop's step moves past the "]"
            continue;
        }
        if (c.At(i, "[") && i + 7 < c.size() && c.At(i + 7, "]")) {
            _currentText += c.Join(i, i + 8);
            i += 7;
            continue;
        }

        // Each test looks from where the one before left i; after a tag, i stands on its last
        // character.
        bool tag = false;
        for (std::string_view name : _openTagNames) {
            const std::string open = "<" + std::string(name) + ">";
            if (c.At(i, open)) {
                _currentText += open;
                openTag = name;
                i += open.size() - 1;
                tag = true;
                break;
            }
        }
        if (c.At(i, kColorTag) && i + 16 < c.size() && c.At(i + 16, ">")) {
            _currentText += c.Join(i, i + 17);
            openTag = "color";
            i += 16;
            tag = true;
        }
        if (c.At(i, kSizeTag)) {
            const std::size_t close = c.Find('>', i + kSizeTag.size());
            if (close < c.size() && ParseDecimal(c.Join(i + kSizeTag.size(), close))) {
                _currentText += c.Join(i, close + 1);
                openTag = "size";
                i = close;
                tag = true;
            }
        }
        for (std::string_view name : _closeTagNames) {
            const std::string close = "</" + std::string(name) + ">";
            if (c.At(i, close)) {
                _currentText += close;
                openTag = {};
                i += close.size() - 1;
                tag = true;
                break;
            }
        }
        if (c.At(i, kIconTag)) {
            // An icon tag without its ">" takes the rest of the text.
            const std::size_t close = std::min(c.Find('>', i + kIconTag.size()), c.size() - 1);
            _currentText += c.Join(i, close + 1);
            openTag = {};
            i = close;
            tag = true;
        }
        if (!tag) _currentText += c.Join(i, i + 1);

        Show(openTag);
        co_await engine::WaitForSeconds(delay);
    }
    // A bracket group at the very end was typed without a step of its own to show it.
    Show(openTag);
    _typeTextCoroutine.reset();
    Complete();
}

void TypeTextComponent::Show(std::string_view openTag) {
    Label().setText(openTag.empty() ? _currentText : _currentText + "</" + std::string(openTag) + ">");
}

}  // namespace jex
