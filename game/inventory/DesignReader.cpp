/*
 * Builds board, piece and dice designs from parsed JSON, checking every field it reads. Small
 * typed helpers fetch a value by key, check its type and range, and throw through Fail with the
 * field's full path. The three public readers fill the shared item fields first, then those of
 * their kind, and draw the pictures last, because drawing needs the values already read. The first
 * bad field ends the reading, so a caller gets either a complete design or an exception.
 */
#include "game/inventory/DesignReader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

#include "game/inventory/art/BoardArt.h"
#include "game/inventory/art/DiceArt.h"
#include "game/inventory/art/PieceArt.h"
#include "game/services/Exception.h"

namespace Kestrune::Inventory {

using Engine::Color;
using Engine::Vec2;
using Engine::Vec3;
using nlohmann::json;
using namespace Scriptables;

namespace {

// Being noreturn, it can end a function that returns a value, as in ColorName, without a return
// after it.
[[noreturn]] void Fail(const std::string& field, const std::string& what) {
    throw Exception("field \"" + field + "\": " + what, "Inventory", "DesignReader");
}

// `path` names the object `j` itself and serves only the message: key "Body" under path
// "DiceMaterial" is reported as "DiceMaterial.Body". At the top level the path is empty and the
// key stands alone. The result refers into `j`, so it must not outlive it.
const json& At(const json& j, const std::string& key, const std::string& path) {
    if (!j.is_object()) Fail(path, "is not an object");
    auto it = j.find(key);
    if (it == j.end()) Fail(path.empty() ? key : path + "." + key, "is missing");
    return *it;
}

std::string Join(const std::string& path, const std::string& key) { return path.empty() ? key : path + "." + key; }

std::string Text(const json& j, const std::string& key, const std::string& path = {}) {
    const json& v = At(j, key, path);
    if (!v.is_string()) Fail(Join(path, key), "must be a text");
    return v.get<std::string>();
}

bool Bool(const json& j, const std::string& key) {
    const json& v = At(j, key, {});
    if (!v.is_boolean()) Fail(key, "must be true or false");
    return v.get<bool>();
}

// Both bounds are allowed values. A number written with a fraction, even 1.0, is not an integer to
// the JSON library and is refused. The value is compared as long long and narrowed afterwards, so
// one too big for an int can't wrap into the range.
int Int(const json& j, const std::string& key, const std::string& path, int lo, int hi) {
    const json& v = At(j, key, path);
    if (!v.is_number_integer()) Fail(Join(path, key), "must be a whole number");
    const auto n = v.get<long long>();
    if (n < lo || n > hi) Fail(Join(path, key), "must lie in " + std::to_string(lo) + ".." + std::to_string(hi));
    return static_cast<int>(n);
}

float Number(const json& v, const std::string& field) {
    if (!v.is_number()) Fail(field, "must be a number");
    const double d = v.get<double>();
    // The limit of a million applies in both directions and includes the limit itself. It is
    // tested on the double, before precision is lost in the cast to float.
    if (!std::isfinite(d) || std::abs(d) > 1e6) Fail(field, "is out of range");
    return static_cast<float>(d);
}

float Number(const json& j, const std::string& key, const std::string& path) {
    return Number(At(j, key, path), Join(path, key));
}

// The length must match exactly; extra numbers are an error, not ignored. A bad element is named
// with its index, such as "IconPosition[1]".
template <size_t N>
std::array<float, N> Numbers(const json& v, const std::string& field) {
    if (!v.is_array() || v.size() != N) Fail(field, "must be a list of " + std::to_string(N) + " numbers");
    std::array<float, N> out{};
    for (size_t i = 0; i < N; ++i) out[i] = Number(v[i], field + "[" + std::to_string(i) + "]");
    return out;
}

Vec3 Point(const json& v, const std::string& field) {
    const auto a = Numbers<3>(v, field);
    return {a[0], a[1], a[2]};
}

Vec3 Point(const json& j, const std::string& key, const std::string& path) { return Point(At(j, key, path), Join(path, key)); }

// Zero is refused as well as negative values, in either direction.
Vec2 Size(const json& j, const std::string& key, const std::string& path) {
    const auto a = Numbers<2>(At(j, key, path), Join(path, key));
    if (a[0] <= 0 || a[1] <= 0) Fail(Join(path, key), "must be positive");
    return {a[0], a[1]};
}

// The text is fetched outside the try, so a missing or non-text field keeps its own message. Only
// ParseColor's error, which knows no field, is replaced by one that names it.
Color ColorAt(const json& j, const std::string& key, const std::string& path = {}) {
    const std::string text = Text(j, key, path);
    try {
        return DesignReader::ParseColor(text);
    } catch (const std::exception&) {
        Fail(Join(path, key), "\"" + text + "\" is not a colour (#RRGGBB or #RRGGBBAA)");
    }
}

// The index in the list is the piece number, 0 to 3, so the file's order matters and is kept. A
// bad coordinate is reported with both indexes, such as "BluePositions[2][0]".
std::vector<Vec3> Places(const json& j, const std::string& key) {
    const json& v = At(j, key, {});
    if (!v.is_array() || v.size() != 4) Fail(key, "must list the places of the four pieces");
    std::vector<Vec3> out;
    for (size_t i = 0; i < v.size(); ++i) out.push_back(Point(v[i], key + "[" + std::to_string(i) + "]"));
    return out;
}

// An empty list is accepted. The set only detects repeats; the result keeps the file's order, so
// 7, 3 stays 7, 3 while 7, 3, 7 fails at index 2.
std::vector<int> Cells(const json& j, const std::string& key) {
    const json& v = At(j, key, {});
    if (!v.is_array()) Fail(key, "must be a list of cell numbers");
    std::vector<int> out;
    std::set<int> seen;
    for (size_t i = 0; i < v.size(); ++i) {
        const std::string field = key + "[" + std::to_string(i) + "]";
        if (!v[i].is_number_integer()) Fail(field, "must be a cell number");
        const auto n = v[i].get<long long>();
        if (n < 1 || n > 225) Fail(field, "must be a cell number 1..225");
        if (!seen.insert(static_cast<int>(n)).second) Fail(field, "lists cell " + std::to_string(n) + " twice");
        out.push_back(static_cast<int>(n));
    }
    return out;
}

Enums::PlayerColor ColorName(const std::string& name, const std::string& field) {
    // The position in this array is cast straight to PlayerColor, so the names must stand in the
    // order of the enum's values. The comparison is exact: "blue" is refused.
    static const std::array<const char*, 4> names{"Blue", "Red", "Green", "Yellow"};
    for (size_t i = 0; i < names.size(); ++i)
        if (name == names[i]) return static_cast<Enums::PlayerColor>(i);
    Fail(field, "\"" + name + "\" is not Blue, Red, Green or Yellow");
}

// Only Id must have content; an empty Name passes. IsDefault and Cost have to be present too, as
// no field falls back to a default.
void ReadBase(const json& j, InventoryItemScriptableBase& item) {
    item.Id = Text(j, "Id");
    if (item.Id.empty()) Fail("Id", "must not be empty");
    item.Name = Text(j, "Name");
    item.IsDefault = Bool(j, "IsDefault");
    item.Cost = Int(j, "Cost", {}, 0, 999999);
    item.ModelMesh = Text(j, "ModelMesh");
    if (!item.ModelMesh.empty() && item.ModelMesh != "Die") Fail("ModelMesh", "must be \"\" or \"Die\"");
}

// The style names are matched exactly, and an unknown one fails before any colour is read.
BoardLook ReadBoardLook(const json& j) {
    const json& art = At(j, "Art", {});
    BoardLook look;
    const std::string style = Text(art, "Style", "Art");
    if (style == "Classic")
        look.style = BoardLook::Style::Classic;
    else if (style == "Neon")
        look.style = BoardLook::Style::Neon;
    else if (style == "Wood")
        look.style = BoardLook::Style::Wood;
    else if (style == "Marble")
        look.style = BoardLook::Style::Marble;
    else if (style == "Frost")
        look.style = BoardLook::Style::Frost;
    else
        Fail("Art.Style", "\"" + style + "\" is not Classic, Neon, Wood, Marble or Frost");
    look.frameTop = ColorAt(art, "FrameTop", "Art");
    look.frameBottom = ColorAt(art, "FrameBottom", "Art");
    look.frameRim = ColorAt(art, "FrameRim", "Art");
    look.track = ColorAt(art, "Track", "Art");
    look.trackShade = ColorAt(art, "TrackShade", "Art");
    look.line = ColorAt(art, "Line", "Art");
    look.yardInner = ColorAt(art, "YardInner", "Art");
    look.mark = ColorAt(art, "Mark", "Art");
    const json& seats = At(art, "Seats", "Art");
    // Filled by position, in the same order as the yards in BoardSettingsScriptable::Geometry. The
    // file gives the seats by name, so their order there doesn't matter.
    look.seats = {ColorAt(seats, "Blue", "Art.Seats"), ColorAt(seats, "Red", "Art.Seats"),
                  ColorAt(seats, "Green", "Art.Seats"), ColorAt(seats, "Yellow", "Art.Seats")};
    return look;
}

// `pips` comes from the caller, not from the file: true for the marked die, false for the blank
// one. The "Pips" colour is still required for the blank die, although showPips is off.
Kestrune::Inventory::DieStyle Material(const json& j, const std::string& key, bool pips) {
    const json& m = At(j, key, {});
    Kestrune::Inventory::DieStyle style;
    style.body = ColorAt(m, "Body", key);
    style.pips = ColorAt(m, "Pips", key);
    style.showPips = pips;
    const std::string finish = Text(m, "Finish", key);
    if (finish == "Solid")
        style.finish = DieStyle::Finish::Solid;
    else if (finish == "Metal")
        style.finish = DieStyle::Finish::Metal;
    else if (finish == "Glass")
        style.finish = DieStyle::Finish::Glass;
    else
        Fail(key + ".Finish", "\"" + finish + "\" is not Solid, Metal or Glass");
    return style;
}

}  // namespace

// Accepts either case of hex digit and collects them into one number, four bits at a time. Eight
// digits fill the 32 bits exactly, which the length check guarantees is the most that can arrive.
Color DesignReader::ParseColor(const std::string& text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') throw Exception("not a colour: " + text);
    uint32_t v = 0;
    for (size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        // Gives the digit's value, 0 to 15, or -1 for any other character: '7' gives 7, 'b' and
        // 'B' give 11.
        int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (d < 0) throw Exception("not a colour: " + text);
        v = v * 16 + static_cast<uint32_t>(d);
    }
    if (text.size() == 7) return Color::Rgb(v);
    // The last two digits are the alpha. For "#FF800080" the shift leaves FF8000 as the colour,
    // and the low byte 80 is 128, so alpha is 128 / 255, about 0.5.
    return Color::Rgb(v >> 8, static_cast<float>(v & 0xff) / 255.0f);
}

std::shared_ptr<BoardSettingsScriptable> DesignReader::ReadBoard(const json& j) {
    auto b = std::make_shared<BoardSettingsScriptable>();
    ReadBase(j, *b);
    // The header's starting values for CellSize and FrameWidth never stand in here: a file without
    // them is refused.
    b->CellSize = Number(j, "CellSize", {});
    if (b->CellSize <= 0) Fail("CellSize", "must be positive");
    b->FrameWidth = Number(j, "FrameWidth", {});
    // Unlike the cell size, zero is allowed and gives a board without a frame margin.
    if (b->FrameWidth < 0) Fail("FrameWidth", "must not be negative");
    b->BlueTagPosition = Point(j, "BlueTagPosition", {});
    b->RedTagPosition = Point(j, "RedTagPosition", {});
    b->GreenTagPosition = Point(j, "GreenTagPosition", {});
    b->YellowTagPosition = Point(j, "YellowTagPosition", {});
    b->BluePositions = Places(j, "BluePositions");
    b->RedPositions = Places(j, "RedPositions");
    b->GreenPositions = Places(j, "GreenPositions");
    b->YellowPositions = Places(j, "YellowPositions");
    b->SafeCells = Cells(j, "SafeCells");
    b->BombCells = Cells(j, "BombCells");

    // Must stay after the fields above, since DrawWith takes the cell size, frame width, yard
    // places and safe cells from the board itself.
    b->DrawWith(ReadBoardLook(j));
    return b;
}

// Needs exactly one sprite entry per colour, in any order. The look is completed before the loop
// because each piece picture is drawn from it there.
std::shared_ptr<PieceSettingsScriptable> DesignReader::ReadPiece(const json& j) {
    auto p = std::make_shared<PieceSettingsScriptable>();
    ReadBase(j, *p);
    p->IconPosition = Point(j, "IconPosition", {});
    p->IconSize = Size(j, "IconSize", {});

    const json& art = At(j, "Art", {});
    PieceLook look;
    const std::string style = Text(art, "Style", "Art");
    if (style == "Pawn")
        look.style = PieceLook::Style::Pawn;
    else if (style == "Gem")
        look.style = PieceLook::Style::Gem;
    else if (style == "Flat")
        look.style = PieceLook::Style::Flat;
    else if (style == "Figurine")
        look.style = PieceLook::Style::Figurine;
    else
        Fail("Art.Style", "\"" + style + "\" is not Pawn, Gem, Flat or Figurine");
    look.spriteSize = Size(art, "SpriteSize", "Art");
    look.outline = ColorAt(art, "Outline", "Art");
    look.shadow = ColorAt(art, "Shadow", "Art");

    const json& sprites = At(j, "PieceSprites", {});
    if (!sprites.is_array()) Fail("PieceSprites", "must be a list");
    // Both arrays are indexed by colour, not by place in the file, so the pictures below get their
    // tints in colour order whatever order the entries have.
    std::array<bool, 4> seen{};
    std::array<Color, 4> tints{};
    for (size_t i = 0; i < sprites.size(); ++i) {
        const std::string field = "PieceSprites[" + std::to_string(i) + "]";
        const auto color = ColorName(Text(sprites[i], "Color", field), field + ".Color");
        const auto k = static_cast<size_t>(color);
        if (seen[k]) Fail(field + ".Color", "repeats a colour");
        seen[k] = true;
        tints[k] = ColorAt(sprites[i], "Tint", field);
        // PieceSprites keeps the file's order, so an entry has to be found by its colour, not by
        // its index.
        p->PieceSprites.push_back({color, PieceArt::Piece(look, tints[k])});
    }
    // Repeats were refused in the loop, so once all four are seen the list holds exactly four
    // entries. An empty list fails here.
    if (std::find(seen.begin(), seen.end(), false) != seen.end())
        Fail("PieceSprites", "needs one picture for each of Blue, Red, Green and Yellow");
    // Drawn after the check, when all four tints are known.
    p->ImageSprite = PieceArt::Image(look, tints);
    p->ThumbnailSprite = PieceArt::Thumbnail(look, tints);
    return p;
}

std::shared_ptr<DiceSettingsScriptable> DesignReader::ReadDice(const json& j) {
    auto d = std::make_shared<DiceSettingsScriptable>();
    ReadBase(j, *d);
    d->ForegroundColor = ColorAt(j, "ForegroundColor");
    d->DiceMaterial = Material(j, "DiceMaterial", true);
    d->DiceBlankMaterial = Material(j, "DiceBlankMaterial", false);

    const json& faces = At(j, "DiceFaceLocationInfos", {});
    // Six entries, each from 1 to 6 and none repeated, together mean that every face occurs
    // exactly once; no test for a missing face is needed afterwards.
    if (!faces.is_array() || faces.size() != 6) Fail("DiceFaceLocationInfos", "must list the six faces");
    std::array<bool, 6> seen{};
    for (size_t i = 0; i < faces.size(); ++i) {
        const std::string field = "DiceFaceLocationInfos[" + std::to_string(i) + "]";
        DiceFaceRotationInfo info;
        info.FaceIndex = Int(faces[i], "FaceIndex", field, 1, 6);
        // Faces count from 1 and the array from 0, so face 6 uses slot 5. The range check in Int
        // has to come first to keep the index inside the array.
        if (seen[static_cast<size_t>(info.FaceIndex - 1)]) Fail(field + ".FaceIndex", "repeats a face");
        seen[static_cast<size_t>(info.FaceIndex - 1)] = true;
        info.Rotation = Point(faces[i], "Rotation", field);
        d->DiceFaceLocationInfos.push_back(info);
    }
    // With an empty ModelMesh the model's material is left as it was created. Otherwise it is a
    // copy of the marked die's material, not the blank one's.
    if (d->ModelMesh == "Die") d->ModelMaterial = d->DiceMaterial;
    d->ImageSprite = DiceArt::Image(d->DiceMaterial);
    d->ThumbnailSprite = DiceArt::Thumbnail(d->DiceMaterial);
    return d;
}

}  // namespace Kestrune::Inventory
