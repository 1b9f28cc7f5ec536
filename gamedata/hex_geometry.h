#pragma once
// The hex grid: columns and rows from 0, even columns half a hex lower than odd
// ones; the six directions, sets of them, distances and the plane geometry
// that the line-of-sight walks use.
// Directions are bit values here; the generator's map grid numbers the same
// six 1 to 6 (frontend/generator/map_cells.h): d there is 1 << (d - 1) here.
#include <cstdint>

#include "platform/core/text_reader.h"
#include "platform/core/text_writer.h"

// A hex; (-1, -1) is none. Same layout as IntPair.
struct HexPos {
    int32_t column = -1;
    int32_t row = -1;

    bool IsNone() const { return column == -1 && row == -1; }
    bool operator==(const HexPos&) const = default;
};

class HexDirection {
public:
    static constexpr int32_t kUp = 1;
    static constexpr int32_t kUpRight = 2;
    static constexpr int32_t kDownRight = 4;
    static constexpr int32_t kDown = 8;
    static constexpr int32_t kDownLeft = 16;
    static constexpr int32_t kUpLeft = 32;
    static constexpr int32_t kNone = 64;

    constexpr HexDirection(int32_t value = kNone) : value_(value) {}

    // True for the six single bits.
    static constexpr bool IsDirectionValue(int32_t v) {
        return v == kUp || v == kUpRight || v == kDownRight || v == kDown || v == kDownLeft || v == kUpLeft;
    }

    int32_t Value() const { return value_; }
    void Set(int32_t bit) { value_ = bit; }
    bool IsValid() const { return value_ != kNone; }
    bool operator==(const HexDirection&) const = default;

    // value x 2: steps 1, 2, ... 32 and then 64, which ends a loop over all six.
    void Advance() { value_ *= 2; }
    HexDirection Opposite() const;
    // One sixth of a turn; anything but the six directions gives none.
    HexDirection Clockwise() const;
    HexDirection CounterClockwise() const;
    // n > 0 clockwise, n < 0 counter-clockwise.
    HexDirection Rotate(int n) const;

    void Read(platform::TextReader& in);
    void Write(platform::TextWriter& out) const { out << value_; }

private:
    int32_t value_;
};

// 0 to 5 for up to up-left, 6 otherwise.
int DirectionIndex(HexDirection d);
// 1 for index 0 or less, 1 << index for 1 to 5, none from 6 on.
HexDirection DirectionFromIndex(int index);

// A mask of direction bits; in files one character of code mask + 32.
class HexDirectionSet {
public:
    static constexpr uint32_t kAll = 63;

    constexpr HexDirectionSet(uint32_t mask = 0) : mask_(mask) {}

    uint32_t Mask() const { return mask_; }
    bool IsEmpty() const { return mask_ == 0; }
    void Add(uint32_t bits) { mask_ |= bits; }
    void Remove(uint32_t bits) { mask_ &= ~bits; }
    // True when any of the bits is in the set.
    bool Contains(uint32_t bits) const { return (mask_ & bits) != 0; }
    bool Contains(HexDirection d) const { return d.IsValid() && Contains(static_cast<uint32_t>(d.Value())); }
    bool operator==(const HexDirectionSet&) const = default;

    // The set of a file character; a character outside ' '..'_' holds no valid
    // mask and gives the empty set.
    static HexDirectionSet FromChar(char c);
    char ToChar() const { return static_cast<char>(mask_ + 32); }
    // Exactly one character, white space not skipped.
    void ReadChar(platform::TextReader& in);
    void WriteChar(platform::TextWriter& out) const { out << ToChar(); }

private:
    uint32_t mask_;
};

// The direction from hex 1 to its neighbour hex 2; none when not neighbours.
HexDirection HexDirectionBetween(int c1, int r1, int c2, int r2);

int HexDistance(int c1, int r1, int c2, int r2);
// The neighbour in a direction; false for a non-direction or a hex off the map.
bool HexNeighbour(HexDirection direction, int c, int r, HexPos& out, int columns, int rows);

// Hex centres in a plane whose unit is the distance between neighbouring
// centres; y points down.
double HexCentreX(int column);
double HexCentreY(int column, int row);
// y = slope * x + intercept through both centres (the columns must differ).
void LineThroughHexCentres(int c1, int r1, int c2, int r2, double& slope, double& intercept);

int SpineRowOffsetUp(int c1, int c2);
int SpineRowOffsetDown(int c1, int c2);
// The 60-degree sector of hex 2 seen from hex 1; a and b differ only on a spine.
void GetLineDirections(int c1, int r1, int c2, int r2, HexDirection& a, HexDirection& b);

bool LineCrossesHexSide(HexDirection direction, int c, int r, double slope, double intercept);
bool LineCrossesSegment(double x1, double y1, double x2, double y2, double slope, double intercept);
// a <= v <= b or b <= v <= a, compared in single precision.
bool IsBetweenInclusive(double a, double v, double b);
