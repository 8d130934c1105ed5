#include "text/substring_set.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <numeric>

namespace wr745n {
namespace {

using Node = uint32_t;
constexpr Node kRoot = 0;
constexpr Node kNone = std::numeric_limits<Node>::max();

// An Aho-Corasick automaton over sorted, distinct keys. The trie is laid out
// breadth first: the children of node v are the nodes first_child_[v] up to
// first_child_[v + 1], in the order of the byte on their edge, and a node's
// failure link (its longest proper suffix that is also a node) is shallower,
// so it comes earlier. Transitions are searched among a node's children
// rather than held in a table per node, which keeps the memory at about ten
// bytes per node however long the keys are.
class Automaton {
public:
    explicit Automaton(const std::vector<std::string_view>& keys);

    // The node at which keys[k] ends.
    Node KeyNode(size_t k) const { return key_node_[k]; }

    // Per node: 1 when its string occurs in the text.
    std::vector<uint8_t> Occurring(std::string_view text) const;

private:
    Node Child(Node v, unsigned char c) const;
    // The longest suffix of the string of `state` followed by c that is a node.
    Node Step(Node state, unsigned char c) const;
    void LinkFailures();

    std::vector<unsigned char> byte_;  // the byte on the edge into each node
    std::vector<Node> first_child_;    // one per node, and one past the last
    std::vector<Node> fail_;
    std::vector<Node> key_node_;
    std::array<Node, 256> root_child_{};  // most steps of a scan start at the root
};

Automaton::Automaton(const std::vector<std::string_view>& keys) : key_node_(keys.size(), kRoot) {
    root_child_.fill(kNone);
    byte_.push_back(0);  // the root's, never read
    // One level of the trie at a time: each node of the level stands for the
    // keys [from, to) that share its string, of the level's depth. Only two
    // levels are held, at most one range per key each.
    struct Keys {
        size_t from;
        size_t to;
    };
    std::vector<Keys> level{{0, keys.size()}};
    std::vector<Keys> next;
    Node level_start = kRoot;
    for (size_t depth = 0; !level.empty(); ++depth) {
        next.clear();
        for (size_t i = 0; i < level.size(); ++i) {
            const Node v = level_start + static_cast<Node>(i);
            first_child_.push_back(static_cast<Node>(byte_.size()));
            size_t from = level[i].from;
            const size_t to = level[i].to;
            // Sorted, so the key that ends here comes first; all others go on.
            if (from < to && keys[from].size() == depth) key_node_[from++] = v;
            while (from < to) {
                const auto c = static_cast<unsigned char>(keys[from][depth]);
                size_t end = from + 1;
                while (end < to && static_cast<unsigned char>(keys[end][depth]) == c) ++end;
                if (v == kRoot) root_child_[c] = static_cast<Node>(byte_.size());
                byte_.push_back(c);
                next.push_back({from, end});
                from = end;
            }
        }
        level_start += static_cast<Node>(level.size());
        level.swap(next);
    }
    first_child_.push_back(static_cast<Node>(byte_.size()));
    LinkFailures();
}

Node Automaton::Child(Node v, unsigned char c) const {
    if (v == kRoot) return root_child_[c];
    const auto first = byte_.begin() + first_child_[v];
    const auto last = byte_.begin() + first_child_[v + 1];
    const auto at = std::lower_bound(first, last, c);
    return at != last && *at == c ? static_cast<Node>(at - byte_.begin()) : kNone;
}

Node Automaton::Step(Node state, unsigned char c) const {
    for (;;) {
        const Node child = Child(state, c);
        if (child != kNone) return child;
        if (state == kRoot) return kRoot;
        state = fail_[state];
    }
}

void Automaton::LinkFailures() {
    fail_.assign(byte_.size(), kRoot);
    // Breadth first, so every link that Step follows is set already.
    for (Node v = kRoot; v + 1 < first_child_.size(); ++v) {
        for (Node u = first_child_[v]; u < first_child_[v + 1]; ++u) {
            if (v != kRoot) fail_[u] = Step(fail_[v], byte_[u]);
        }
    }
}

std::vector<uint8_t> Automaton::Occurring(std::string_view text) const {
    std::vector<uint8_t> seen(byte_.size(), 0);
    seen[kRoot] = 1;  // the empty string occurs in every text
    Node state = kRoot;
    for (const char ch : text) {
        state = Step(state, static_cast<unsigned char>(ch));
        seen[state] = 1;
    }
    // Each state reached is the longest node ending there; the shorter ones
    // ending at the same place are its failure links, deepest first.
    for (Node v = static_cast<Node>(byte_.size() - 1); v > kRoot; --v) {
        if (seen[v] != 0) seen[fail_[v]] = 1;
    }
    return seen;
}

}  // namespace

std::vector<bool> ContainsEach(std::string_view text,
                               const std::vector<std::string_view>& needles) {
    std::vector<bool> found(needles.size());
    // The distinct needles in order, and which of them each needle is.
    std::vector<size_t> order(needles.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::sort(order.begin(), order.end(),
              [&](size_t a, size_t b) { return needles[a] < needles[b]; });
    std::vector<std::string_view> keys;
    std::vector<size_t> key_of(needles.size());
    size_t key_bytes = 0;
    for (const size_t i : order) {
        if (keys.empty() || keys.back() != needles[i]) {
            keys.push_back(needles[i]);
            key_bytes += needles[i].size();
        }
        key_of[i] = keys.size() - 1;
    }
    // Node numbers are 32 bits; needles of 4 GiB in all never come from a
    // router's page, and would be searched one by one.
    if (key_bytes >= kNone - 1) {
        for (size_t i = 0; i < needles.size(); ++i) {
            found[i] = text.find(needles[i]) != std::string_view::npos;
        }
        return found;
    }
    const Automaton automaton(keys);
    const std::vector<uint8_t> seen = automaton.Occurring(text);
    for (size_t i = 0; i < needles.size(); ++i) found[i] = seen[automaton.KeyNode(key_of[i])] != 0;
    return found;
}

}  // namespace wr745n
