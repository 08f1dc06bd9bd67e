/*
 * Turns a list of named integers into XML text and back, and moves that text to and from disk
 * through engine::Storage. The templates in the header build the list from a record, then chain
 * format with writeFile, or readFile with parse. Nothing is kept between calls, and failures
 * detected here leave as std::runtime_error with a readable reason.
 */
#include "game/progress/XmlHelper.h"

#include <pugixml.hpp>

#include <sstream>

#include "engine/platform/Platform.h"
#include "game/progress/Parse.h"

namespace game {

namespace {
// Written on the root by format only; parse does not ask for them.
constexpr const char* kXsd = "http://www.w3.org/2001/XMLSchema";
constexpr const char* kXsi = "http://www.w3.org/2001/XMLSchema-instance";
}  // namespace

std::string XmlHelper::format(std::string_view rootName, const Fields& fields) {
    pugi::xml_document doc;
    // With a declaration node of its own in the document, pugixml does not add a default one on
    // saving.
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "utf-8";
    // A string_view need not end in a null character, which pugixml's name arguments rely on,
    // hence the temporary string here and for the children.
    pugi::xml_node root = doc.append_child(std::string(rootName).c_str());
    root.append_attribute("xmlns:xsd") = kXsd;
    root.append_attribute("xmlns:xsi") = kXsi;
    for (const auto& [name, value] : fields)
        root.append_child(std::string(name).c_str()).text().set(std::to_string(value).c_str());

    std::ostringstream out;
    doc.save(out, "  ", pugi::format_indent, pugi::encoding_utf8);
    std::string text = out.str();
    // The file's last line has no line end.
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

void XmlHelper::parse(const std::string& text, std::string_view rootName, Fields& fields) {
    pugi::xml_document doc;
    const pugi::xml_parse_result result =
        doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_auto);
    if (!result)
        throw std::runtime_error(std::string("not a well-formed XML document: ") + result.description());

    // Counts the top-level elements instead of taking the first, so a second root is refused
    // rather than ignored.
    pugi::xml_node root;
    int elements = 0;
    for (pugi::xml_node n : doc.children()) {
        if (n.type() == pugi::node_element) {
            root = n;
            ++elements;
        } else if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) {
            throw std::runtime_error("text outside the document element");
        }
    }
    if (elements != 1)
        throw std::runtime_error("a document needs exactly one root element");
    if (std::string_view(root.name()) != rootName)
        throw std::runtime_error("root element is <" + std::string(root.name()) + ">, expected <" +
                                 std::string(rootName) + ">");
    // A default namespace puts the root in a namespace: it is not our record.
    if (const pugi::xml_attribute ns = root.attribute("xmlns"); ns && *ns.value())
        throw std::runtime_error("root element is in namespace " + std::string(ns.value()));

    // Work goes on in a copy: if the third field is bad, the two already parsed are dropped with
    // it and the caller's list stays as it was. Names without an element keep the value they came
    // in with.
    Fields read = fields;
    for (pugi::xml_node child : root.children()) {
        if (child.type() != pugi::node_element)
            continue;
        // There is no check for repeats: of two elements with the same name the later one wins,
        // yet both must hold valid numbers.
        for (auto& [name, value] : read) {
            if (name != child.name())
                continue;
            // The element's whole text: a comment splits it in two pieces, "1<!--c-->4" is 14.
            std::string whole;
            for (pugi::xml_node inner : child.children()) {
                if (inner.type() == pugi::node_element)
                    throw std::runtime_error("<" + std::string(name) + "> holds an element, not a number");
                if (inner.type() == pugi::node_pcdata || inner.type() == pugi::node_cdata)
                    whole += inner.value();
            }
            int parsed = 0;
            if (!parseInt32(whole, parsed))
                throw std::runtime_error("<" + std::string(name) + "> holds '" + whole +
                                         "', not a 32-bit integer");
            value = parsed;
        }
    }
    // Reached only when every matched element has parsed, so the caller gets all the new values or
    // none.
    fields = std::move(read);
}

// Storage reports failure by its return value and a reason; here that becomes the exception
// SerializeToXML promises.
void XmlHelper::writeFile(const std::string& fileName, const std::string& text) {
    std::string why;
    if (!engine::Storage::writeAll(fileName, text, &why))
        throw std::runtime_error(why);
}

std::string XmlHelper::readFile(const std::string& fileName) {
    std::string why;
    std::optional<std::string> text = engine::Storage::readAll(fileName, engine::Storage::kReadLimit, &why);
    if (!text)
        throw std::runtime_error("cannot read " + fileName + ": " + why);
    return *text;
}

}  // namespace game
