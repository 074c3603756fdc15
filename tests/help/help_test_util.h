#pragma once
// Small helpers for the help tests: temporary folders, files, and a plain
// reader of the help document's start tags (the document is our own, so a
// tag scanner is enough; no general HTML parser is needed).
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace help_test {

inline std::filesystem::path make_temp_dir(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

inline std::string read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

inline size_t count(std::string_view text, std::string_view what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Text of an attribute value with the entities the builder writes decoded.
inline std::string unescape(std::string_view text) {
    static const std::pair<std::string_view, char> entities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}};
    std::string out;
    for (size_t i = 0; i < text.size();) {
        bool done = false;
        for (const auto& [name, c] : entities) {
            if (text.substr(i, name.size()) == name) {
                out += c;
                i += name.size();
                done = true;
                break;
            }
        }
        if (!done) out += text[i++];
    }
    return out;
}

struct Tag {
    size_t at = 0;     // position of '<'
    size_t end = 0;    // position after '>'
    std::string name;  // lower case
    std::map<std::string, std::string> attributes;  // values decoded

    bool has_class(const std::string& word) const {
        auto it = attributes.find("class");
        if (it == attributes.end()) return false;
        std::string padded = " " + it->second + " ";
        return padded.find(" " + word + " ") != std::string::npos;
    }
    std::string get(const std::string& key) const {
        auto it = attributes.find(key);
        return it == attributes.end() ? std::string() : it->second;
    }
};

// Every start tag in the text, in order; comments, style and script skipped.
inline std::vector<Tag> start_tags(std::string_view text) {
    std::vector<Tag> tags;
    size_t pos = 0;
    while ((pos = text.find('<', pos)) != std::string_view::npos) {
        if (text.substr(pos, 4) == "<!--") {
            size_t end = text.find("-->", pos);
            pos = end == std::string_view::npos ? text.size() : end + 3;
            continue;
        }
        size_t end = text.find('>', pos);
        if (end == std::string_view::npos) break;
        if (pos + 1 < text.size() && (std::isalpha(static_cast<unsigned char>(text[pos + 1])))) {
            Tag tag;
            tag.at = pos;
            tag.end = end + 1;
            size_t name_end = pos + 1;
            while (name_end < end && !std::isspace(static_cast<unsigned char>(text[name_end])) && text[name_end] != '/')
                ++name_end;
            for (char c : text.substr(pos + 1, name_end - pos - 1)) tag.name += char(std::tolower(c));
            // Attributes: name, or name="value".
            std::string_view rest = text.substr(name_end, end - name_end);
            for (size_t p = 0; p < rest.size();) {
                if (std::isspace(static_cast<unsigned char>(rest[p])) || rest[p] == '/') {
                    ++p;
                    continue;
                }
                size_t name_start = p;
                while (p < rest.size() && rest[p] != '=' && !std::isspace(static_cast<unsigned char>(rest[p]))) ++p;
                std::string key(rest.substr(name_start, p - name_start));
                std::string value;
                if (p < rest.size() && rest[p] == '=' && p + 1 < rest.size() && rest[p + 1] == '"') {
                    size_t close = rest.find('"', p + 2);
                    if (close == std::string_view::npos) close = rest.size();
                    value = unescape(rest.substr(p + 2, close - p - 2));
                    p = close + 1;
                }
                tag.attributes[key] = value;
            }
            tags.push_back(tag);
            if (tag.name == "style" || tag.name == "script") {
                size_t close = text.find("</" + tag.name, end);
                pos = close == std::string_view::npos ? text.size() : close;
                continue;
            }
        }
        pos = end + 1;
    }
    return tags;
}

struct PageElement {
    std::string id;
    std::string title;
};

// The elements of class "page", in document order.
inline std::vector<PageElement> page_elements(std::string_view document) {
    std::vector<PageElement> pages;
    for (const Tag& tag : start_tags(document))
        if (tag.has_class("page")) pages.push_back({tag.get("id"), tag.get("data-title")});
    return pages;
}

// The markup of the page element with this id, from its start tag to its end
// tag; empty when there is none.
inline std::string page_text(std::string_view document, const std::string& id) {
    for (const Tag& tag : start_tags(document)) {
        if (tag.has_class("page") && tag.get("id") == id) {
            size_t close = document.find("</" + tag.name + ">", tag.end);
            if (close == std::string_view::npos) return {};
            return std::string(document.substr(tag.at, close - tag.at));
        }
    }
    return {};
}

// The previous and next links of a game page's pager.
inline std::pair<std::string, std::string> pager_links(std::string_view page) {
    std::pair<std::string, std::string> links;
    bool in_pager = false;
    for (const Tag& tag : start_tags(page)) {
        if (tag.has_class("pager")) in_pager = true;
        if (!in_pager || tag.name != "a") continue;
        if (tag.has_class("prev")) links.first = tag.get("href");
        if (tag.has_class("next")) links.second = tag.get("href");
    }
    return links;
}

struct ListItem {
    std::string name;  // data-name
    std::string href;  // of its link
    std::string text;  // the markup inside the item
};

// The items of the contents page's list of games.
inline std::vector<ListItem> game_list(std::string_view document) {
    std::vector<ListItem> items;
    std::vector<Tag> tags = start_tags(document);
    size_t list_end = std::string_view::npos;
    for (size_t i = 0; i < tags.size(); ++i) {
        if (tags[i].name == "ul" && tags[i].has_class("games")) list_end = document.find("</ul>", tags[i].end);
        if (list_end == std::string_view::npos || tags[i].at > list_end) continue;
        if (tags[i].name == "li") {
            size_t close = document.find("</li>", tags[i].end);
            ListItem item{tags[i].get("data-name"), {}, std::string(document.substr(tags[i].end, close - tags[i].end))};
            if (i + 1 < tags.size() && tags[i + 1].name == "a") item.href = tags[i + 1].get("href");
            items.push_back(item);
        }
    }
    return items;
}

}  // namespace help_test
