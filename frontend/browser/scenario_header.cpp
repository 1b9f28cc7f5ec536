#include "frontend/browser/scenario_header.h"

#include <algorithm>
#include <limits>

#include "frontend/common/text_lines.h"
#include "platform/core/game_files.h"

namespace frontend {

namespace {

// The lines of a text, without their line feeds (and a carriage return
// before one). A last line without a line feed is a line too.
class LineCursor {
public:
    explicit LineCursor(std::string_view text) : text_(text) {}
    bool Next(std::string_view& line) {
        if (pos_ >= text_.size()) return false;
        const std::size_t feed = text_.find('\n', pos_);
        const std::size_t end = feed == std::string_view::npos ? text_.size() : feed;
        line = text_.substr(pos_, end - pos_);
        if (feed != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
        pos_ = feed == std::string_view::npos ? text_.size() : feed + 1;
        return true;
    }
    void Skip(int n) {
        std::string_view ignored;
        for (int i = 0; i < n && Next(ignored); ++i) {
        }
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

bool IsScanBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n'; }

// Up to n decimal numbers separated by white space, as sscanf's "%d %d ..."
// takes them; stops at the first that does not scan. Values beyond 32 bits
// are held at the limits. Returns how many were filled.
int ScanNumbers(std::string_view line, int32_t* out, int n) {
    std::size_t i = 0;
    int filled = 0;
    while (filled < n) {
        while (i < line.size() && IsScanBlank(line[i])) ++i;
        bool negative = false;
        if (i < line.size() && (line[i] == '-' || line[i] == '+')) negative = line[i++] == '-';
        if (i >= line.size() || line[i] < '0' || line[i] > '9') break;
        int64_t value = 0;
        for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i)
            value = std::min<int64_t>(value * 10 + (line[i] - '0'), int64_t{1} << 32);
        if (negative) value = -value;
        out[filled++] = static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                                 std::numeric_limits<int32_t>::max()));
    }
    return filled;
}

int32_t FirstNumber(std::string_view line, bool& scanned) {
    int32_t value = 0;
    scanned = ScanNumbers(line, &value, 1) == 1;
    return value;
}

std::string Cut(std::string_view text, std::size_t chars) { return std::string(text.substr(0, chars)); }

// Header lines after the ten of the base layout: the eighteen values (two
// lines) from version 2, the night line in version 10.
int HeaderLinesAfterTen(int32_t version) {
    if (version >= 2 && version <= 9) return 2;
    if (version == 10) return 3;
    return 0;
}

// Units of the body: a unit line (tag 0), a unit of list A or B (15, 16),
// and the units of each reinforcement group (tag 7, which names how many
// lines follow). The body ends at "-1" or at the end of the file; false
// when it ran to the end.
bool CountUnits(LineCursor& in, int& count) {
    count = 0;
    std::string_view line;
    while (in.Next(line)) {
        std::string_view last = line;
        bool scanned = false;
        if (!line.empty() && line[0] == '0') {
            ++count;
        } else if (!line.empty() && line[0] == '7') {
            int32_t fields[6] = {};
            ScanNumbers(line, fields, 6);
            // A negative unit count skips nothing; a count beyond the file
            // stops at its end.
            for (int32_t n = 0; n < fields[5] && in.Next(last); ++n) ++count;
        } else {
            const int32_t tag = FirstNumber(line, scanned);
            if (scanned && (tag == 15 || tag == 16)) ++count;
        }
        const int32_t first = FirstNumber(last, scanned);
        if (scanned && first == -1) return true;
    }
    return false;
}

// The losses table (type id and count a line) through its closing "0 -1".
bool SkipLossesTable(LineCursor& in) {
    std::string_view line;
    while (in.Next(line)) {
        int32_t entry[2] = {};
        if (ScanNumbers(line, entry, 2) < 2 || entry[0] == 0 || entry[1] == -1) return true;
    }
    return false;
}

void ReadDescription(LineCursor& in, std::string& description) {
    std::string_view piece;
    std::string line;
    while (in.Next(piece)) {
        line.assign(piece);
        TrimTrailingBlanks(line);
        if (description.size() + line.size() > kDescriptionChars) break;
        description += line;
        if (description.size() < kDescriptionChars) description += ' ';
    }
}

}  // namespace

int ExtraLinesForKind(char kind) {
    switch (kind) {
        case 'M': return 1;
        case 'E':
        case 'H': return 4;
        default: return 0;
    }
}

const char* BattlePatternForKind(char kind) {
    switch (kind) {
        case 'S': return "*.BTL";
        case 'M': return "*.BTX";
        case 'E': return "*.BTE";
        case 'H': return "*.BTT";
        default: return nullptr;
    }
}

const char* EngineOptionForKind(char kind) {
    switch (kind) {
        case 'M': return "-h ";
        case 'E': return "-e ";
        case 'H': return "-t ";
        case 'C': return "-c ";
        default: return "";
    }
}

int SizeClassOfUnitCount(int count) {
    static constexpr int kUpperBounds[] = {20, 50, 90, 140, 200, 280, 380, 500, 750};
    if (count <= 0) return 10;
    for (int i = 0; i < 9; ++i)
        if (count <= kUpperBounds[i]) return i + 1;
    return 10;
}

void ReadScenarioHeaderText(std::string_view bytes, ScenarioInfo& info, const ScenarioListChoice& choice,
                            bool wrapDescription) {
    info = ScenarioInfo{};
    LineCursor in(bytes);
    std::string_view line;
    if (!choice.scenarios) in.Skip(ExtraLinesForKind(choice.kind));

    int32_t version = 0;
    if (in.Next(line)) ScanNumbers(line, &version, 1);
    if (in.Next(line)) {
        info.title = Cut(line, kTitleChars);
        std::replace(info.title.begin(), info.title.end(), '|', ' ');
    }
    int32_t turnLine[4] = {};
    if (in.Next(line)) ScanNumbers(line, turnLine, 4);
    info.side = turnLine[1];
    info.length = turnLine[3];
    in.Skip(2);
    // Once the battle has begun, the first side's line tells the side.
    int32_t firstSide = 0;
    if (in.Next(line)) ScanNumbers(line, &firstSide, 1);
    if (turnLine[0] != 0) info.side = firstSide;
    in.Skip(4 + HeaderLinesAfterTen(version));

    int units = 0;
    const bool bodyEnded = CountUnits(in, units);
    info.sizeClass = SizeClassOfUnitCount(units);

    // Only scenario files carry the trailer; it follows the losses table and
    // the trailing value.
    if (choice.scenarios && bodyEnded && SkipLossesTable(in)) {
        in.Skip(1);
        if (in.Next(line)) {
            info.author = Cut(line, kAuthorChars);
            if (in.Next(line)) {
                info.date = Cut(line, kDateChars);
                ReadDescription(in, info.description);
            }
        }
    }
    // Always wrapped, so that a file without a description never shows the
    // lines of the one read before it.
    if (wrapDescription) WrapTextNarrow(info.description);
}

bool ReadScenarioHeader(const std::string& fileName, ScenarioInfo& info, const ScenarioListChoice& choice,
                        bool wrapDescription) {
    std::string bytes;
    if (!platform::ReadGameFile(fileName, bytes)) {
        info = ScenarioInfo{};
        if (wrapDescription) WrapTextNarrow("");
        return false;
    }
    ReadScenarioHeaderText(bytes, info, choice, wrapDescription);
    return true;
}

}  // namespace frontend
