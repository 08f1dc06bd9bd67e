#pragma once

// Just enough JSON for the run report: one flat object whose fields keep the order they were added
// in, so two reports of the same run compare equal as text.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

class JsonObject {
public:
    void add(std::string_view key, std::string_view value);
    void add(std::string_view key, const char* value) { add(key, std::string_view(value)); }
    void add(std::string_view key, bool value);
    void add(std::string_view key, int value);
    void add(std::string_view key, long value);
    void add(std::string_view key, unsigned value);
    void add(std::string_view key, float value);
    void add(std::string_view key, double value);
    void add(std::string_view key, const std::vector<std::string>& values);
    // Writes null when there is no value (a level field outside a level).
    template <class T>
    void add(std::string_view key, const std::optional<T>& value) {
        if (value)
            add(key, *value);
        else
            addNull(key);
    }
    void addNull(std::string_view key);

    // Two-space indented, one field a line, ending in a line feed.
    std::string text() const;

    static std::string quote(std::string_view text);

private:
    void raw(std::string_view key, std::string value);
    std::vector<std::pair<std::string, std::string>> fields_;
};

// A field of a flat report written by JsonObject: the number (0 when the field is missing) and the
// string (empty when missing).
double jsonNumber(std::string_view json, std::string_view key);
std::string jsonText(std::string_view json, std::string_view key);

}  // namespace app
