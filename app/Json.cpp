/*
 * Builds a flat JSON object as text and picks single values back out of such text. The add
 * overloads turn each value into finished JSON, raw stores it under its key, and text joins the
 * fields in the order they were added. jsonNumber and jsonText do not parse: they search for the
 * exact spelling text writes, a quoted key, a colon and one space, so that layout and the two
 * readers must change together.
 */
#include "app/Json.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/NumberText.h"
#include "engine/core/Text.h"

namespace app {

namespace {

template <class T>
std::string number(T value) {
    if constexpr (std::is_floating_point_v<T>) {
        // JSON has no infinity or NaN. The null written instead reads back through jsonNumber as
        // 0.
        if (!std::isfinite(value))
            return "null";
        // Shortest text that reads back as the same value: stable across runs and platforms, and exact.
        return engine::shortestText(value);
    } else {
        char buffer[32];
        const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
        return ec == std::errc() ? std::string(buffer, ptr) : "null";
    }
}

}  // namespace

std::string JsonObject::quote(std::string_view text) {
    std::string out = "\"";
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                // Without the cast, a signed char such as byte 0xC3 would be negative, count as
                // below 0x20 and be escaped instead of copied.
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x",
                                  unsigned(static_cast<unsigned char>(c)));
                    out += escaped;
                } else if (static_cast<unsigned char>(c) < 0x80) {
                    out += c;
                } else if (const size_t n = engine::utf8SequenceLength(text, i); n > 0) {
                    out.append(text, i, n);
                    // One less than the length, because the loop's own step adds the last one.
                    i += n - 1;
                } else {
                    // JSON text is UTF-8: a byte that is not (a path in another encoding) becomes the
                    // replacement character rather than making the whole report unreadable.
                    out += "\\ufffd";
                }
        }
    }
    out += '"';
    return out;
}

// Takes value as finished JSON, neither quoting nor checking it. A key added twice is written
// twice.
void JsonObject::raw(std::string_view key, std::string value) {
    fields_.emplace_back(std::string(key), std::move(value));
}

void JsonObject::add(std::string_view key, std::string_view value) {
    raw(key, quote(value));
}
void JsonObject::add(std::string_view key, bool value) {
    raw(key, value ? "true" : "false");
}
void JsonObject::add(std::string_view key, int value) {
    raw(key, number(value));
}
void JsonObject::add(std::string_view key, long value) {
    raw(key, number(value));
}
void JsonObject::add(std::string_view key, unsigned value) {
    raw(key, number(value));
}
void JsonObject::add(std::string_view key, float value) {
    raw(key, number(value));
}
void JsonObject::add(std::string_view key, double value) {
    raw(key, number(value));
}
void JsonObject::addNull(std::string_view key) {
    raw(key, "null");
}

void JsonObject::add(std::string_view key, const std::vector<std::string>& values) {
    std::string list = "[";
    for (size_t i = 0; i < values.size(); ++i) {
        if (i)
            list += ", ";
        list += quote(values[i]);
    }
    list += "]";
    raw(key, std::move(list));
}

std::string JsonObject::text() const {
    std::string out = "{\n";
    for (size_t i = 0; i < fields_.size(); ++i) {
        out += "  " + quote(fields_[i].first) + ": " + fields_[i].second;
        out += i + 1 < fields_.size() ? ",\n" : "\n";
    }
    out += "}\n";
    return out;
}

// The quotes in the tag keep "points" from matching "points_in_level". The first match counts, and
// a missing key gives 0, the same as a real zero.
double jsonNumber(std::string_view json, std::string_view key) {
    const std::string tag = "\"" + std::string(key) + "\": ";
    const size_t at = json.find(tag);
    if (at == std::string_view::npos)
        return 0;
    // strtod needs a terminated string, which a view does not promise, hence the short copy. It
    // stops at the comma after the number.
    const std::string rest(json.substr(at + tag.size(), 40));
    return std::strtod(rest.c_str(), nullptr);
}

// Returns the characters up to the next quote with escapes left as written, which suits plain
// words such as finish. A value that is not a string lacks the opening quote in the tag, so it
// gives empty text.
std::string jsonText(std::string_view json, std::string_view key) {
    const std::string tag = "\"" + std::string(key) + "\": \"";
    const size_t at = json.find(tag);
    if (at == std::string_view::npos)
        return {};
    const size_t from = at + tag.size();
    return std::string(json.substr(from, json.find('"', from) - from));
}

}  // namespace app
