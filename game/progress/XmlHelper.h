#pragma once

// Plain records of integer fields to and from XML files. A record type T names its root element in
// `T::xmlName` and lists its fields, in file order, in `T::xmlFields` (name, member pointer).
//
// The written layout is fixed, byte for byte: the declaration, the root element carrying the xsd and
// xsi namespace declarations in that order, one child per field indented by two spaces, "\n" line
// ends and no line end after the last line. Reading accepts any well-formed document whose root is
// the record's element in no namespace; children are matched by name in any order, unknown ones are
// ignored, missing ones stay 0, and a value that is not a 32-bit integer fails the whole read.

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

class XmlHelper {
public:
    using Fields = std::vector<std::pair<std::string_view, int>>;

    // Writes through a temporary file and a rename, so a failed save never leaves a broken file.
    // Throws std::runtime_error when the file cannot be written.
    template <class T>
    static void SerializeToXML(const T& obj, const std::string& fileName) {
        writeFile(fileName, SerializeToText(obj));
    }

    // Throws std::runtime_error when the file cannot be read or is not a T.
    template <class T>
    static T DeserializeFromXML(const std::string& fileName) {
        return DeserializeFromText<T>(readFile(fileName));
    }

    // A T from a document's text, as a save file's storage gave it. Throws std::runtime_error when
    // the text is not a T.
    template <class T>
    static T DeserializeFromText(const std::string& text) {
        Fields fields;
        for (const auto& [name, member] : T::xmlFields)
            fields.emplace_back(name, 0);
        parse(text, T::xmlName, fields);
        T obj{};
        for (size_t i = 0; i < fields.size(); ++i)
            obj.*(T::xmlFields[i].second) = fields[i].second;
        return obj;
    }

    // The document text of a T (the file's exact bytes).
    template <class T>
    static std::string SerializeToText(const T& obj) {
        Fields fields;
        for (const auto& [name, member] : T::xmlFields)
            fields.emplace_back(name, obj.*member);
        return format(T::xmlName, fields);
    }

    // The document text of a record (the file's exact bytes).
    static std::string format(std::string_view rootName, const Fields& fields);
    // Fills `fields` (names given, values 0) from `text`; throws std::runtime_error on a bad document.
    static void parse(const std::string& text, std::string_view rootName, Fields& fields);

private:
    static void writeFile(const std::string& fileName, const std::string& text);
    static std::string readFile(const std::string& fileName);
};

}  // namespace game
