/*
 * Turns exposition text into a list of samples and looks them up by name and labels. The text is
 * read line by line; the line parser and the quoted-value reader share one index that moves only
 * forward, so each piece must leave it just past what it took. The first bad line ends the reading
 * with an error, while samples before it stay in the list. Lookups scan that list in the order of
 * the text.
 */
#include "exposition.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

namespace wr745n::exporter_testing {

namespace {

bool NameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == ':';
}

// A quoted label value from `at`, past its closing quote.
bool QuotedValue(const std::string& line, size_t* at, std::string* value) {
    if (*at >= line.size() || line[*at] != '"') return false;
    for (++*at; *at < line.size(); ++*at) {
        const char c = line[*at];
        if (c == '"') {
            ++*at;
            return true;
        }
        if (c != '\\') {
            value->push_back(c);
            continue;
        }
        // The escaped character is taken here, so an escaped quote does not end the value; a line
        // that ends after the backslash is refused.
        if (++*at >= line.size()) return false;
        switch (line[*at]) {
            case '\\':
                value->push_back('\\');
                break;
            case '"':
                value->push_back('"');
                break;
            case 'n':
                value->push_back('\n');
                break;
            default:
                return false;
        }
    }
    return false;
}

bool ParseLine(const std::string& line, Sample* sample) {
    size_t at = 0;
    while (at < line.size() && NameChar(line[at])) ++at;
    sample->name = line.substr(0, at);
    if (sample->name.empty()) return false;
    if (at < line.size() && line[at] == '{') {
        ++at;
        while (at < line.size() && line[at] != '}') {
            const size_t start = at;
            while (at < line.size() && NameChar(line[at])) ++at;
            const std::string key = line.substr(start, at - start);
            // The index steps past the '=' here, because the value reader expects to stand on the
            // opening quote.
            if (key.empty() || at >= line.size() || line[at++] != '=') return false;
            std::string value;
            // A label given twice is refused, since the map would keep only one of the two values.
            if (!QuotedValue(line, &at, &value) || sample->labels.count(key) > 0) return false;
            sample->labels[key] = value;
            if (at < line.size() && line[at] == ',') ++at;
        }
        if (at >= line.size()) return false;
        ++at;
    }
    if (at >= line.size() || line[at] != ' ') return false;
    const std::string number = line.substr(at + 1);
    char* end = nullptr;
    sample->value = std::strtod(number.c_str(), &end);
    // An empty number needs its own check: strtod would leave end at the terminator and it would
    // pass as 0. Text after the number, such as a timestamp, is refused.
    return !number.empty() && *end == '\0';
}

}  // namespace

bool ParseExposition(const std::string& text, std::vector<Sample>* samples, std::string* error) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#') continue;
        Sample sample;
        if (!ParseLine(line, &sample)) {
            *error = "not a sample: " + line;
            return false;
        }
        samples->push_back(std::move(sample));
    }
    return true;
}

Samples::Samples(const std::string& text) {
    std::string error;
    // A failed expectation does not stop the test, so later lookups still run on the samples
    // before the bad line.
    EXPECT_TRUE(ParseExposition(text, &samples_, &error)) << error;
}

std::optional<double> Samples::Value(const std::string& name,
                                     const std::map<std::string, std::string>& labels) const {
    std::optional<double> found;
    for (const auto& sample : samples_) {
        // Labels must match as a whole: asking for a name without labels does not find a sample
        // that has some.
        if (sample.name != name || sample.labels != labels) continue;
        EXPECT_FALSE(found.has_value()) << name << " stands twice";
        found = sample.value;
    }
    return found;
}

std::vector<Sample> Samples::All(const std::string& name) const {
    std::vector<Sample> all;
    for (const auto& sample : samples_) {
        if (sample.name == name) all.push_back(sample);
    }
    return all;
}

}  // namespace wr745n::exporter_testing
