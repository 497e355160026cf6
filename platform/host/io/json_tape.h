// The document JSON's general parser: JSON text to a tape of values, without recursion, with hooks
// through which the reader takes what it can as it comes, and the tape's values with the way that
// leads to each, for the reader and its messages.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/io/files.h"
#include "platform/sdk/types.h"

namespace host::io::jsondoc {

// JSON values as a flat list in document order: a container is followed by its contents, and
// knows where they end. Strings and keys are kept in one pool.
// Kept small: every value of the text passes through one.
struct Node {
  enum Kind : uint8_t { kNull, kBoolean, kInteger, kUnsigned, kReal, kString, kArray, kObject };
  static constexpr uint32_t kNone = UINT32_MAX;
  Kind kind = kNull;
  bool streamed = false;       // an array whose elements were read as they came and are gone
  bool watched = false;        // a container whose values the hooks see end
  bool flag = false;           // a boolean's value
  uint32_t keyLength = kNone;  // a member's key, which ends in the pool where `pool` begins; kNone for none
  uint32_t parent = kNone;     // the container that holds it
  uint32_t index = 0;          // the place in the array or object that holds it
  uint32_t end = 0;            // one past the last node of a container's contents; 0 while it is open
  std::size_t pool = 0;        // the pool's size when the node began: its text and its contents' follow
  union {
    double real;
    int64_t integer;
    uint64_t unsignedInteger;
    std::size_t textLength;  // a string's, its text starting at `pool`
    std::size_t count;       // a container's elements or members so far
  };
  Node() : integer(0) {}
};

struct Tape {
  std::vector<Node> nodes;
  std::string pool;
  std::string_view keyOf(const Node& n) const { return std::string_view(pool).substr(n.pool - n.keyLength, n.keyLength); }
  std::string_view textOf(const Node& n) const { return std::string_view(pool).substr(n.pool, n.textLength); }
  std::size_t endOf(std::size_t i) const { return nodes[i].end ? nodes[i].end : nodes.size(); }
  // The contents of container `i`, first to last.
  template <typename Visit>
  void forEachIn(std::size_t i, const Visit& visit) const {
    for (std::size_t child = i + 1, end = endOf(i); child < end; child = endOf(child)) visit(child);
  }
};

// A JSON value with the way that leads to it, for messages. A child refers to the value it was
// taken from, which must outlive it; the path is spelled out only for a message.
class In {
 public:
  In(const Tape& tape, std::size_t node, const std::string& source) : tape_(&tape), node_(node), source_(&source) {}

  // Throws FileError naming the source and the JSON path of the value.
  [[noreturn]] void fail(const std::string& message) const;
  bool has(const char* key) const { return node().kind == Node::kObject && find(key) != SIZE_MAX; }
  In operator[](const char* key) const {
    if (node().kind != Node::kObject) fail("an object expected");
    std::size_t found = find(key);
    if (found == SIZE_MAX) fail(std::string("\"") + key + "\" is missing");
    return In(*this, found);
  }
  std::size_t size() const {
    if (node().kind != Node::kArray) fail("an array expected");
    return node().count;
  }
  In operator[](std::size_t index) const {
    std::size_t found = SIZE_MAX;
    tape_->forEachIn(node_, [&](std::size_t child) {
      if (tape_->nodes[child].index == index) found = child;
    });
    if (found == SIZE_MAX) fail("no element " + std::to_string(index));
    return In(*this, found);
  }
  template <typename Visit>
  void forEach(const Visit& visit) const {
    size();
    tape_->forEachIn(node_, [&](std::size_t child) { visit(In(*this, child)); });
  }
  // In the order of the text; a key that comes again is visited again.
  template <typename Visit>
  void forEachMember(const Visit& visit) const {
    if (node().kind != Node::kObject) fail("an object expected");
    tape_->forEachIn(node_, [&](std::size_t child) {
      visit(std::string(tape_->keyOf(tape_->nodes[child])), In(*this, child));
    });
  }
  double real() const {
    const Node& n = node();
    if (n.kind == Node::kReal) return n.real;
    if (n.kind == Node::kInteger) return static_cast<double>(n.integer);
    if (n.kind == Node::kUnsigned) return static_cast<double>(n.unsignedInteger);
    fail("a number expected");
  }
  int64_t integer() const {
    const Node& n = node();
    if (n.kind == Node::kInteger) return n.integer;
    if (n.kind == Node::kUnsigned) return static_cast<int64_t>(n.unsignedInteger);
    fail("an integer expected");
  }
  int64_t integer(int64_t low, int64_t high) const {
    int64_t v = integer();
    if (v < low || v > high) fail("a value from " + std::to_string(low) + " to " + std::to_string(high) + " expected");
    return v;
  }
  bool boolean() const {
    if (node().kind != Node::kBoolean) fail("true or false expected");
    return node().flag;
  }
  std::string_view text() const {
    if (node().kind != Node::kString) fail("a string expected");
    return tape_->textOf(node());
  }
  std::string string() const { return std::string(text()); }
  template <std::size_t N>
  std::size_t oneOf(const std::array<const char*, N>& words) const {
    std::string_view word = text();
    for (std::size_t i = 0; i < N; ++i)
      if (word == words[i]) return i;
    fail("unknown value \"" + std::string(word) + "\"");
  }
  sdk::RealPoint point() const {
    if (size() != 2) fail("a point [x, y] expected");
    return {(*this)[std::size_t{0}].real(), (*this)[std::size_t{1}].real()};
  }
  const Node& node() const { return tape_->nodes[node_]; }
  std::size_t at() const { return node_; }
  // A value given by its place only (a container being read as it comes).
  In(const In& parent, std::size_t node) : tape_(parent.tape_), node_(node), source_(parent.source_), parent_(&parent) {}

 private:
  // The last member with the key; SIZE_MAX for none.
  std::size_t find(std::string_view key) const {
    std::size_t found = SIZE_MAX;
    tape_->forEachIn(node_, [&](std::size_t child) {
      if (tape_->keyOf(tape_->nodes[child]) == key) found = child;
    });
    return found;
  }

  // "/layers/0/art/children/2"; a deep one keeps its first and last steps around an ellipsis.
  std::string path() const;

  const Tape* tape_;
  std::size_t node_;
  const std::string* source_;
  const In* parent_ = nullptr;
};

// What the reader does as the parser goes: an array begins as a member's value, a value in a
// container ends.
class ParseHooks {
 public:
  virtual ~ParseHooks() = default;
  // Whether the elements of the array `node` (which has just begun) are taken as they end.
  virtual bool streamArray(std::size_t node) = 0;
  // Node `node` is complete, in the container open on top, which is an array taken as it comes or
  // an array of the root object (the others' values are read with their container); the hook may
  // read it and drop it from the tape.
  virtual void ended(std::size_t node) = 0;
  // The next element of `array` (taken as it comes) begins at `text`, before `end`: the hook may
  // read it straight from the text and answer the bytes it took, or 0 to leave it to the parser.
  virtual std::size_t takeElement(std::size_t array, const char* text, const char* end) = 0;
};

// Where the text comes from: all of it in memory, or read in blocks as the parser goes. Offsets
// count from the text's start; the bytes from `base` to `filled` are at `data`.
struct JsonSource {
  const char* data = nullptr;
  std::size_t base = 0, filled = 0, size = 0;
  // Makes at least one byte more available, unless all are; what lies before `kept` may go.
  std::function<void(std::size_t kept)> more;
  // The line of an offset, for messages.
  std::function<int(std::size_t)> line;
};

// Parses the text into the tape, calling the hooks as it goes. Malformed text is refused with a
// FileError naming `source` and the line where it goes wrong.
void parseTape(JsonSource& input, const std::string& source, Tape& tape, ParseHooks& hooks);

}  // namespace host::io::jsondoc
