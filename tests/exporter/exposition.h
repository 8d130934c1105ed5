// Reads the samples of a Prometheus text exposition, label values
// unescaped, so that tests compare what a scraper stores.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace wr745n::exporter_testing {

struct Sample {
    std::string name;
    std::map<std::string, std::string> labels;
    double value = 0;
};

// False with the offending line in *error when a line is not a sample, a
// comment or empty.
bool ParseExposition(const std::string& text, std::vector<Sample>* samples, std::string* error);

class Samples {
public:
    explicit Samples(const std::string& text);  // a parse error fails the test

    // The value of the one sample `name` with exactly these labels.
    std::optional<double> Value(const std::string& name,
                                const std::map<std::string, std::string>& labels = {}) const;
    // Every sample named `name`.
    std::vector<Sample> All(const std::string& name) const;

private:
    std::vector<Sample> samples_;
};

}  // namespace wr745n::exporter_testing
