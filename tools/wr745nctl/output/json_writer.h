// Just enough JSON for one document per command: string escaping and a
// writer for objects and arrays.
#pragma once

#include <string>
#include <string_view>

namespace wr745n::ctl {

// `text` as a JSON string literal, quotes included. The text must be UTF-8.
std::string JsonString(std::string_view text);

// Builds one JSON value by appending members and elements in order; the
// writer keeps track of the commas.
class JsonWriter {
public:
    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    void Key(std::string_view key);  // inside an object, before its value
    void String(std::string_view text);
    void Number(long long number);
    void Number(double number);
    void Bool(bool value);
    void Null();

    const std::string& text() const { return out_; }

private:
    void BeforeValue();
    std::string out_;
    bool need_comma_ = false;
};

}  // namespace wr745n::ctl
