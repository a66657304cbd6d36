//===- bench/BenchmarkTrees.cpp - Trees the benchmarks write --------------===//

#include "BenchmarkTrees.h"

#include <cmath>
#include <iterator>
#include <random>
#include <string>

using namespace llvm;

namespace {

/// Draws the parts of the trees from one fixed seed.
class TreeMaker {
public:
  explicit TreeMaker(unsigned Seed) : engine(Seed) {}

  // Bound must be above zero, since the remainder by zero is undefined. Each call advances the one
  // engine that all the draws share, so adding, dropping or moving a call changes the values drawn
  // after it.
  size_t below(size_t Bound) { return engine() % Bound; }

  std::string name() {
    static const char *Words[] = {"id",    "name",  "value", "kind",  "size",
                                  "count", "items", "type",  "state", "label",
                                  "x",     "depth", "latency"};
    std::string Name = Words[below(std::size(Words))];
    Name += '_';
    Name += std::to_string(below(1000));
    if (below(16) == 0)
      Name += "\xC3\xA9";
    return Name;
  }

  // Appends whole characters until Length is reached, so a multi-byte one can overshoot by up to
  // three bytes: with Length 4 and three bytes written, U+1F600 gives seven. Length 0 gives an
  // empty string without a draw.
  std::string text(size_t Length) {
    std::string Text;
    while (Text.size() < Length) {
      size_t Pick = below(64);
      if (Pick == 0)
        Text += '\n';
      else if (Pick == 1)
        Text += '"';
      else if (Pick == 2)
        Text += "\xE2\x82\xAC"; // U+20AC
      else if (Pick == 3)
        Text += "\xF0\x9F\x98\x80"; // U+1F600
      else
        Text += char('a' + below(26));
    }
    return Text;
  }

  json::Value number() {
    switch (below(4)) {
    case 0:
      return int64_t(below(1000000)) - 500000;
    case 1:
      return double(below(1000000)) / 64;
    case 2:
      return std::ldexp(double(engine()) / double(engine.max()),
                        int(below(200)) - 100);
    default:
      // The shift, 0 to 63, varies the magnitude: 63 leaves 0 or 1, while 0 keeps all 64 bits and
      // can turn negative in the cast. A shift of 64 would be undefined.
      return int64_t(engine() >> below(64));
    }
  }

  json::Value scalar() {
    switch (below(5)) {
    case 0:
      return number();
    case 1:
      return below(2) == 0;
    case 2:
      return nullptr;
    default:
      return text(4 + below(40));
    }
  }

  /// An object; its canonical text is about 30 bytes a member.
  json::Value object(int Depth, size_t &Budget) {
    json::Object Object;
    size_t Members = 5 + below(46);
    // Budget is shared by reference with nested containers, so what they spend also shortens this
    // loop. A repeated name overwrites its member, so the object can end with fewer members than
    // the count drawn.
    for (size_t I = 0; I < Members && Budget > 0; ++I) {
      size_t Pick = below(10);
      // Containers nest from depth 0 down to depth 3, which holds scalars alone; this bounds the
      // recursion.
      if (Depth < 3 && Pick == 0)
        Object[name()] = object(Depth + 1, Budget);
      else if (Depth < 3 && Pick == 1)
        Object[name()] = array(Depth + 1, Budget);
      else
        Object[name()] = scalar();
      // Stops at zero because size_t would wrap: 20 - 30 would become a huge budget. With scalars
      // alone, 1024 runs out at the 35th member.
      Budget = Budget > 30 ? Budget - 30 : 0;
    }
    return Object;
  }

  json::Value array(int Depth, size_t &Budget) {
    json::Array Array;
    for (size_t I = 0, N = 1 + below(20); I < N && Budget > 0; ++I) {
      Array.push_back(Depth < 3 && below(4) == 0 ? object(Depth + 1, Budget)
                                                 : scalar());
      Budget = Budget > 12 ? Budget - 12 : 0;
    }
    return Array;
  }

  std::mt19937_64 engine;
};

} // namespace

json::Value qxlower::bench::makeMixedTree(size_t TargetBytes) {
  // One record of about 1 KB (objects of 5 to 50 members, nested objects
  // and arrays, every kind of scalar), repeated: trees of every size hold
  // exactly the same mixture, so their cost per byte can be compared.
  TreeMaker Maker(1);
  size_t Budget = 1024;
  json::Value Record = Maker.object(0, Budget);
  json::Array Top;
  // Rounds up to whole records, at a nominal 1024 bytes each: 1500 gives two, 0 gives an empty
  // array.
  for (size_t Made = 0; Made < TargetBytes; Made += 1024)
    Top.push_back(Record);
  return Top;
}

json::Value qxlower::bench::makeNumberArray(size_t Count) {
  TreeMaker Maker(2);
  json::Array Numbers;
  Numbers.reserve(Count);
  for (size_t I = 0; I < Count; ++I)
    Numbers.push_back(Maker.number());
  return Numbers;
}

json::Value qxlower::bench::makeWideObject(size_t Members) {
  TreeMaker Maker(3);
  json::Object Object;
  // The suffix is the size before insertion, which grows with each member, so no two keys are
  // equal even when name() repeats, and each pass adds one member.
  while (Object.size() < Members)
    Object[Maker.name() + "_" + std::to_string(Object.size())] =
        Maker.scalar();
  return Object;
}

json::Value qxlower::bench::makeLongStrings(size_t Count, size_t Length) {
  TreeMaker Maker(4);
  json::Array Strings;
  for (size_t I = 0; I < Count; ++I)
    Strings.push_back(Maker.text(Length));
  return Strings;
}

json::Value qxlower::bench::makeUniformDoubles(size_t Count) {
  std::mt19937_64 Engine(5);
  std::uniform_real_distribution<double> Unit(0.0, 1.0);
  json::Array Numbers;
  Numbers.reserve(Count);
  for (size_t I = 0; I < Count; ++I)
    Numbers.push_back(Unit(Engine));
  return Numbers;
}

json::Value qxlower::bench::makeRandomNameObject(size_t Members) {
  std::mt19937_64 Engine(6);
  json::Object Object;
  // A repeated name replaces a value without growing the object, so the loop runs until there are
  // Members distinct names.
  while (Object.size() < Members) {
    std::string Name;
    for (size_t I = 0, Length = 4 + Engine() % 20; I < Length; ++I)
      Name += char(0x21 + Engine() % 94);
    Object[std::move(Name)] = int64_t(Engine() % 1000);
  }
  return Object;
}

json::Value qxlower::bench::makeMixedUtf8Strings(size_t Count, size_t Length) {
  std::mt19937_64 Engine(7);
  // One character of each UTF-8 length in turn, drawn from its range.
  auto Append = [&Engine](std::string &Text) {
    switch (Engine() % 4) {
    case 0:
      Text += char(0x20 + Engine() % 0x5F);
      return;
    case 1: {
      uint32_t C = 0x80 + Engine() % 0x780;
      Text += char(0xC0 | (C >> 6));
      Text += char(0x80 | (C & 0x3F));
      return;
    }
    case 2: {
      // Ends at U+D7FF, since surrogates have no valid UTF-8 form. The lead byte takes the top
      // four bits and each later byte six: 0x20AC gives E2 82 AC.
      uint32_t C = 0x800 + Engine() % (0xD800 - 0x800);
      Text += char(0xE0 | (C >> 12));
      Text += char(0x80 | ((C >> 6) & 0x3F));
      Text += char(0x80 | (C & 0x3F));
      return;
    }
    default: {
      uint32_t C = 0x10000 + Engine() % 0x100000;
      Text += char(0xF0 | (C >> 18));
      Text += char(0x80 | ((C >> 12) & 0x3F));
      Text += char(0x80 | ((C >> 6) & 0x3F));
      Text += char(0x80 | (C & 0x3F));
      return;
    }
    }
  };
  json::Array Strings;
  for (size_t I = 0; I < Count; ++I) {
    std::string Text;
    while (Text.size() < Length)
      Append(Text);
    Strings.push_back(std::move(Text));
  }
  return Strings;
}
