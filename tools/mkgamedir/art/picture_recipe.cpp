/*
 * Interprets a text recipe line by line and draws straight into the caller's image. Run reads a
 * file and splits each line into a verb, numbers, words and the text after a bar; Command checks
 * them and paints, and calls Run again for an include. One Context passes through all the nested
 * files, so they share the picture, the error text and the key colour. A "size" must have made the
 * picture before a drawing verb runs, and DrawPictureRecipe puts the key colour back into the
 * corner after the last command.
 */
#include "tools/mkgamedir/art/picture_recipe.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <optional>
#include <sstream>
#include <vector>

#include "platform/core/codepage.h"
#include "platform/core/game_files.h"

namespace demoart {

namespace {

// The image is a reference to the caller's, so "size" in an included file replaces the picture for
// the including recipe too.
struct Context {
    QImage& image;
    std::string* error;
    std::optional<QColor> key;
};

// Returns false in each case, so a caller can report and leave in one statement.
bool Fail(std::string* error, const std::string& what) {
    if (error) *error = what;
    return false;
}

// Reads three numbers with no range check; the caller must have made sure that v reaches at + 2.
QColor Rgb(const std::vector<int>& v, std::size_t at) { return QColor(v[at], v[at + 1], v[at + 2]); }

// Smoothing is switched off here because blended edge pixels would add colours and could push a
// picture past the 256 an 8-bit BMP can hold.
QFont LabelFont(const std::string& family, int size, bool bold) {
    QFont f(QString::fromStdString(family));
    f.setPixelSize(size);
    f.setBold(bold);
    f.setStyleStrategy(QFont::NoAntialias);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

// The bottom and right edges are painted last, so they own the two corners where light meets dark.
// Light and dark are derived from the face, so one bevel adds up to three colours.
void Bevel(QPainter& p, int x, int y, int w, int h, bool up, QColor face) {
    QColor light = face.lighter(150), dark = face.darker(220);
    p.fillRect(x, y, w, h, face);
    p.fillRect(x, y, w, 2, up ? light : dark);
    p.fillRect(x, y, 2, h, up ? light : dark);
    p.fillRect(x, y + h - 2, w, 2, up ? dark : light);
    p.fillRect(x + w - 2, y, 2, h, up ? dark : light);
}

// Declared ahead because Run and Command call each other.
bool Run(const std::string& path, Context& c, int depth);

// Numbers and words arrive in separate lists, so their order relative to each other is lost: "up"
// is words[0] wherever it stands in a bevel line, and R G B are still numbers 4 to 6.
bool Command(const std::string& where, const std::string& verb, const std::vector<int>& n,
             const std::vector<std::string>& words, const std::string& tail, const std::string& dir, Context& c,
             int depth) {
    // Checks a minimum only; further numbers are ignored by the verbs that don't read them.
    auto need = [&](std::size_t count) {
        if (n.size() >= count) return true;
        Fail(c.error, where + ": \"" + verb + "\" needs " + std::to_string(count) + " numbers");
        return false;
    };
    // Size and include are handled before a painter is opened: the first replaces the image, and
    // the second opens painters of its own on it.
    if (verb == "size") {
        if (!need(2)) return false;
        if (n[0] <= 0 || n[1] <= 0 || n[0] > 4096 || n[1] > 4096) return Fail(c.error, where + ": bad size");
        c.image = QImage(n[0], n[1], QImage::Format_RGB32);
        c.image.fill(Qt::black);
        return true;
    }
    if (verb == "include") {
        if (words.empty()) return Fail(c.error, where + ": include needs a file");
        // The name is taken relative to the folder of the including recipe, and depth + 1 is what
        // ends a recipe that includes itself.
        return Run(dir + "/" + words[0], c, depth + 1);
    }
    if (c.image.isNull()) return Fail(c.error, where + ": \"size\" must come first");
    QPainter p(&c.image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    if (verb == "fill") {
        if (!need(3)) return false;
        c.image.fill(Rgb(n, 0));
    } else if (verb == "rect") {
        if (!need(7)) return false;
        p.fillRect(n[0], n[1], n[2], n[3], Rgb(n, 4));
    } else if (verb == "frame") {
        if (!need(8)) return false;
        const int t = n[4];
        QColor col = Rgb(n, 5);
        // The four strips lie inside the rectangle, so a thicker frame grows inwards.
        p.fillRect(n[0], n[1], n[2], t, col);
        p.fillRect(n[0], n[1] + n[3] - t, n[2], t, col);
        p.fillRect(n[0], n[1], t, n[3], col);
        p.fillRect(n[0] + n[2] - t, n[1], t, n[3], col);
    } else if (verb == "bevel") {
        if (!need(7) || words.empty() || (words[0] != "up" && words[0] != "down"))
            return Fail(c.error, where + ": bevel X Y W H up|down R G B");
        Bevel(p, n[0], n[1], n[2], n[3], words[0] == "up", Rgb(n, 4));
    } else if (verb == "ellipse") {
        if (!need(7)) return false;
        p.setPen(Qt::NoPen);
        p.setBrush(Rgb(n, 4));
        p.drawEllipse(n[0], n[1], n[2], n[3]);
    } else if (verb == "triangle") {
        if (!need(9)) return false;
        p.setPen(Qt::NoPen);
        p.setBrush(Rgb(n, 6));
        p.drawPolygon(QPolygon({QPoint(n[0], n[1]), QPoint(n[2], n[3]), QPoint(n[4], n[5])}));
    } else if (verb == "gradient") {
        if (!need(10)) return false;
        // Band edges are computed from the whole height, so neighbours meet without gaps and the
        // last ends at Y + H: with H = 40 the first bands are 2, 3 and 2... pixels high. Dividing
        // the colour step by 15 makes band 0 exactly the first colour and band 15 exactly the
        // second.
        for (int band = 0; band < 16; ++band) {
            int top = n[1] + n[3] * band / 16, bottom = n[1] + n[3] * (band + 1) / 16;
            auto mix = [&](int a, int b) { return a + (b - a) * band / 15; };
            p.fillRect(n[0], top, n[2], bottom - top, QColor(mix(n[4], n[7]), mix(n[5], n[8]), mix(n[6], n[9])));
        }
    } else if (verb == "hexrow") {
        if (!need(9)) return false;
        p.setPen(Qt::NoPen);
        p.setBrush(Rgb(n, 6));
        // With W = 12, H = 10, inset 3 and X = Y = 0 the corners are (3,0), (8,0), (11,5), (8,9),
        // (3,9) and (0,5).
        const int w = n[2], h = n[3], inset = n[5];
        for (int k = 0; k < n[4]; ++k) {
            const int x = n[0] + k * w, y = n[1];
            // Corners on pixel centres, the right and bottom ones inside.
            p.drawPolygon(QPolygon({QPoint(x + inset, y), QPoint(x + w - 1 - inset, y), QPoint(x + w - 1, y + h / 2),
                                    QPoint(x + w - 1 - inset, y + h - 1), QPoint(x + inset, y + h - 1),
                                    QPoint(x, y + h / 2)}));
        }
    } else if (verb == "line") {
        if (!need(8)) return false;
        QPen pen(Rgb(n, 5));
        pen.setWidth(std::max(1, n[4]));
        pen.setCapStyle(Qt::FlatCap);
        p.setPen(pen);
        p.drawLine(n[0], n[1], n[2], n[3]);
    } else if (verb == "dots") {
        if (!need(7)) return false;
        const QRgb colour = Rgb(n, 4).rgb();
        // Clipped to the picture, since setPixel needs valid coordinates. The pattern follows
        // picture coordinates, not the area's corner, so adjoining areas continue one
        // checkerboard.
        const QRect area = QRect(n[0], n[1], n[2], n[3]).intersected(c.image.rect());
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if ((x + y) % 2 == 0) c.image.setPixel(x, y, colour);
    } else if (verb == "key") {
        if (!need(3)) return false;
        // The fill wipes whatever was drawn before, so the key belongs ahead of the drawing
        // commands.
        c.key = Rgb(n, 0);
        c.image.fill(*c.key);
    } else if (verb == "cells") {
        if (!need(5) || n[0] <= 0 || n[1] <= 0) return Fail(c.error, where + ": cells W H R G B [N ...]");
        // Integer division drops partial cells: a picture 10 wide with W = 4 has 2 columns.
        const int w = n[0], h = n[1], columns = c.image.width() / w, rows = c.image.height() / h;
        std::vector<int> chosen(n.begin() + 5, n.end());
        if (chosen.empty())
            for (int k = 0; k < columns * rows; ++k) chosen.push_back(k);
        // The label size follows the cell within 6 to 24 pixels: a 40 x 40 cell gets min(20, 13) =
        // 13, and a 4 x 4 cell gets 6.
        QFont font = LabelFont("DejaVu Sans", std::clamp(std::min(h / 2, w / 3), 6, 24), false);
        p.setFont(font);
        const QFontMetrics m(font);
        const QColor col = Rgb(n, 2);
        for (int k : chosen) {
            if (k < 0 || columns == 0 || k >= columns * rows) return Fail(c.error, where + ": no cell " + std::to_string(k));
            // Cells count along each row from the top left: with 2 columns of 4 x 4 cells, cell 3
            // is at (4, 4).
            const int x = (k % columns) * w, y = (k / columns) * h;
            p.fillRect(x, y, w, 1, col);
            p.fillRect(x, y + h - 1, w, 1, col);
            p.fillRect(x, y, 1, h, col);
            p.fillRect(x + w - 1, y, 1, h, col);
            p.setPen(col);
            const QString label = QString::number(k);
            p.drawText(QPoint(x + (w - m.horizontalAdvance(label)) / 2, y + (h - m.height()) / 2 + m.ascent()), label);
        }
    } else if (verb == "text") {
        if (!need(6)) return false;
        bool bold = false;
        int centre = 0;
        for (const std::string& w : words) {
            if (w == "bold") bold = true;
            else if (w.rfind("center=", 0) == 0) centre = std::atoi(w.c_str() + 7);
        }
        QFont font = LabelFont("DejaVu Sans", n[2], bold);
        p.setFont(font);
        p.setPen(Rgb(n, 3));
        QString label = QString::fromStdString(tail);
        QFontMetrics m(font);
        int x = n[0];
        // Centres the label in W pixels from X: with center=40 a label 30 wide moves right by 5.
        if (centre > 0) x += (centre - m.horizontalAdvance(label)) / 2;
        p.drawText(QPoint(x, n[1] + m.ascent()), label);
    } else if (verb == "glyphs") {
        if (!need(6) || tail.empty()) return Fail(c.error, where + ": glyphs CELLW CELLH SIZE R G B [bold] | FAMILY");
        bool bold = std::find(words.begin(), words.end(), "bold") != words.end();
        QFont font = LabelFont(tail, n[2], bold);
        p.setFont(font);
        p.setPen(Rgb(n, 3));
        QFontMetrics m(font);
        // drawText takes a baseline, so the font's height is centred in the cell and the ascent
        // added.
        const int baseline = (n[1] - m.height()) / 2 + m.ascent();
        // The low four bits give the column and the rest the row: code 65 goes to column 1, row 4.
        // The first two rows stay empty because codes below 32 are not drawn.
        for (int code = 32; code < 256; ++code) {
            if (code == 127) continue;
            std::string byte(1, static_cast<char>(code));
            QString ch = QString::fromStdString(platform::Cp1252ToUtf8(byte));
            if (ch.isEmpty() || ch[0].category() == QChar::Other_Control) continue;  // unassigned code
            p.drawText(QPoint((code % 16) * n[0], (code / 16) * n[1] + baseline), ch);
        }
    } else {
        return Fail(c.error, where + ": unknown command \"" + verb + "\"");
    }
    return true;
}

bool Run(const std::string& path, Context& c, int depth) {
    // The outermost recipe has depth 0, so nine files may be open at once and a tenth is refused.
    if (depth > 8) return Fail(c.error, path + ": includes nest too deep");
    std::string bytes;
    if (!platform::ReadGameFile(path, bytes)) return Fail(c.error, "cannot read " + path);
    const std::size_t cut = path.find_last_of('/');
    const std::string dir = cut == std::string::npos ? "." : path.substr(0, cut);
    std::istringstream lines(bytes);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string tail;
        // The bar is cut off before the line is split, so a label may hold digits, spaces or '#'
        // without being read as arguments. One space after the bar is dropped; further ones belong
        // to the text.
        if (std::size_t bar = line.find('|'); bar != std::string::npos) {
            tail = line.substr(bar + 1);
            if (!tail.empty() && tail[0] == ' ') tail.erase(0, 1);
            line.resize(bar);
        }
        std::istringstream ss(line);
        std::string verb, token;
        // A '#' starts a comment only as the first character of the line's first token.
        if (!(ss >> verb) || verb[0] == '#') continue;
        std::vector<int> numbers;
        std::vector<std::string> words;
        while (ss >> token) {
            char* end = nullptr;
            // A token is a number only if it is one to its last character: "-3" is, "12px" and
            // "center=40" are words.
            long v = std::strtol(token.c_str(), &end, 10);
            if (*end == '\0')
                numbers.push_back(static_cast<int>(v));
            else
                words.push_back(token);
        }
        // The prefix names the file being read, so an error inside an include points to the
        // included file and its line.
        if (!Command(path + ":" + std::to_string(number), verb, numbers, words, tail, dir, c, depth)) return false;
    }
    return true;
}

}  // namespace

bool DrawPictureRecipe(const std::string& recipePath, QImage& image, std::string* error) {
    // Starts from a null image, which is how Command knows that no "size" has come yet. After a
    // failure the image may hold a half-drawn picture.
    image = QImage();
    Context c{image, error, std::nullopt};
    if (!Run(recipePath, c, 0)) return false;
    if (image.isNull()) return Fail(error, recipePath + ": no \"size\"");
    // Drawing may have covered the corner, for example with the frame of cell 0, and the mask
    // encoder takes that pixel as the background colour.
    if (c.key) image.setPixel(0, 0, c.key->rgb());
    return true;
}

QImage NearestReduced(const QImage& image, int factor) {
    const QImage in = image.convertToFormat(QImage::Format_RGB32);
    // Sizes round down but not below 1: a width of 9 at factor 2 gives 4 columns, taken from 0, 2,
    // 4 and 6. The factor must be at least 1.
    QImage out(std::max(1, in.width() / factor), std::max(1, in.height() / factor), QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y) {
        const QRgb* from = reinterpret_cast<const QRgb*>(in.constScanLine(y * factor));
        QRgb* to = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) to[x] = from[x * factor];
    }
    return out;
}

}  // namespace demoart
