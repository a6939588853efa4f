/*
 * Turns a map name into a path, the file into text and the text into a checked MapData. The
 * DataReader carries the fault state through all of parse: helpers may hand back half-filled
 * values after a fault, and the final failed() test keeps those from the caller. Materials are
 * read before the ground and the pieces, because both look their material up in the list built so
 * far.
 */
#include "game/scenes/MapLoader.h"

#include "platform/engine/core/BoundedFile.h"
#include "platform/shooter/DataReader.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>

namespace {

using rm::DataReader;
using Json = DataReader::Json;

// getEnum's result is cast straight to the enum, so both lists must keep the order of Shape and
// Role in MapData.h.
const std::vector<std::string> kShapes = {"box", "cylinder", "light"};
const std::vector<std::string> kRoles = {"building", "prop", "cover", "ladder", "decor", "light"};

rm::Vec3 readColor(DataReader& r, const Json& v, const std::string& p) {
    rm::Vec3 c = r.readVec3(v, p);
    // Skipped after a fault, since the colour may then hold no real reading.
    if (!r.failed() && (c.x < 0 || c.y < 0 || c.z < 0 || c.x > 1 || c.y > 1 || c.z > 1))
        r.fail(p, "three colour channels from 0 to 1");
    return c;
}

// On a fault this returns whatever was filled in so far; the caller must test r.failed() before
// relying on it.
MapPieceData readPiece(DataReader& r, const MapData& map, const Json& j, const std::string& p) {
    MapPieceData d;
    if (!r.requireObject(j, p)) return d;
    d.shape = MapPieceData::Shape(r.getEnum(j, p, "shape", kShapes, 0));
    // The defaults are indexes into kRoles: 5 is "light" for a light, 1 is "prop" for the rest.
    d.role = MapPieceData::Role(r.getEnum(j, p, "role", kRoles, d.shape == MapPieceData::Shape::Light ? 5 : 1));
    // Refuses both mismatches: a light shape with the role "prop", and a box with the role
    // "light".
    if ((d.shape == MapPieceData::Shape::Light) != (d.role == MapPieceData::Role::Light))
        r.fail(DataReader::at(p, "role"), "\"light\" exactly when the shape is a light");
    d.name = r.getString(j, p, "name", "");
    d.position = r.getPosition(j, p, "position", d.position, true);
    d.yaw = r.getFloat(j, p, "yaw", 0.0f, false, -360.0f, 360.0f);
    if (d.shape == MapPieceData::Shape::Light) {
        // With a zero size a light adds no reach to the extent test in parse, so only its position
        // counts there.
        d.size = rm::Vec3(0.0f);
        d.intensity = r.getFloat(j, p, "intensity", d.intensity, false, 0.0f, 100.0f);
        d.range = r.getFloat(j, p, "range", d.range, false, 0.1f, 1000.0f);
    } else {
        d.size = r.getVec3(j, p, "size", d.size, true);
        if (!r.failed() && (d.size.x <= 0.0f || d.size.y <= 0.0f || d.size.z <= 0.0f || d.size.x > 1000.0f ||
                            d.size.y > 1000.0f || d.size.z > 1000.0f))
            r.fail(DataReader::at(p, "size"), "three sizes above 0 and at most 1000");
    }
    // Required for boxes and cylinders, optional for lights; a name that is given must exist in
    // either case.
    d.material = r.getString(j, p, "material", "", d.shape != MapPieceData::Shape::Light);
    if (!r.failed() && !d.material.empty() && !map.material(d.material))
        r.fail(DataReader::at(p, "material"), "the name of a material of $.materials");
    return d;
}

}  // namespace

std::optional<MapData> MapLoader::parse(const std::string& text, const std::string& file, std::string& error) {
    DataReader r(file);
    Json root;
    if (!r.parse(text, root) || !r.requireObject(root, "$")) {
        error = r.error();
        return std::nullopt;
    }
    MapData m;
    m.name = r.getString(root, "$", "name", "", true);
    // At least one material is needed, as the ground must name one.
    if (const Json* mats = r.boundedArray(root, "$", "materials", true, 1, kMaxMaterials)) {
        for (size_t i = 0; i < mats->size() && !r.failed(); ++i) {
            std::string p = DataReader::at("$.materials", i);
            const Json& j = (*mats)[i];
            if (!r.requireObject(j, p)) break;
            MapMaterial mat;
            mat.name = r.getString(j, p, "name", "", true);
            if (const Json* c = r.member(j, p, "color", true)) mat.color = readColor(r, *c, DataReader::at(p, "color"));
            mat.roughness = r.getFloat(j, p, "roughness", mat.roughness, false, 0.0f, 1.0f);
            // Looked up before the push_back below, or each material would find itself.
            if (!r.failed() && m.material(mat.name)) r.fail(DataReader::at(p, "name"), "a name no other material has");
            m.materials.push_back(mat);
        }
    }
    if (const Json* g = r.member(root, "$", "ground", true); g && r.requireObject(*g, "$.ground")) {
        m.groundCenter = r.getPosition(*g, "$.ground", "center", m.groundCenter);
        m.groundWidth = r.getFloat(*g, "$.ground", "width", m.groundWidth, true, 1.0f, MapLoader::kMaxExtent);
        m.groundDepth = r.getFloat(*g, "$.ground", "depth", m.groundDepth, true, 1.0f, MapLoader::kMaxExtent);
        m.groundMaterial = r.getString(*g, "$.ground", "material", "", true);
        if (!r.failed() && !m.material(m.groundMaterial))
            r.fail("$.ground.material", "the name of a material of $.materials");
    }
    if (const Json* ps = r.boundedArray(root, "$", "pieces", true, 0, kMaxPieces)) {
        for (size_t i = 0; i < ps->size() && !r.failed(); ++i) {
            const std::string p = DataReader::at("$.pieces", i);
            m.pieces.push_back(readPiece(r, m, (*ps)[i], p));
            // The nav mesh is built over every piece: keep them all inside one
            // square the builder can tile, centred on the ground.
            const MapPieceData& d = m.pieces.back();
            // Half the base's diagonal bounds the piece at any yaw. A 30 by 40 base reaches 25, so
            // with half at 500 its centre may lie at most 475 from the ground's centre along x or
            // z.
            const float reach = 0.5f * std::hypot(d.size.x, d.size.z);
            const float half = 0.5f * MapLoader::kMaxExtent;
            if (!r.failed() && (std::fabs(d.position.x - m.groundCenter.x) + reach > half ||
                                std::fabs(d.position.z - m.groundCenter.z) + reach > half ||
                                std::fabs(d.position.y - m.groundCenter.y) + 0.5f * d.size.y > half))
                r.fail(DataReader::at(p, "position"),
                       fmt::format("a piece within {} m of the ground's centre", half));
        }
    }
    // One test covers the name, materials, ground and pieces read above.
    if (r.failed()) {
        error = r.error();
        return std::nullopt;
    }
    return m;
}

std::optional<MapData> MapLoader::load(const std::string& path, std::string& error) {
    // An empty path is how pathFor refuses a name, so its result can be passed here unchecked.
    if (path.empty()) {
        error = "map: no such map";
        return std::nullopt;
    }
    std::string text;
    // A nonzero result is the failure code that describe puts into words.
    if (int r = rm::BoundedFile::read(path, text, DataReader::kMaxFileBytes)) {
        error = path + ": cannot be read (" + rm::BoundedFile::describe(r, DataReader::kMaxFileBytes) + ")";
        return std::nullopt;
    }
    return parse(text, path, error);
}

// Neither dots nor slashes get through, so a name cannot lead out of the maps folder.
std::string MapLoader::pathFor(const std::string& name) {
    if (name.empty() || name.size() > 64) return {};
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
            return {};
    const char* dir = std::getenv("REDMESA_DATA_DIR");
    // A variable that is set but empty counts as unset; "data" is relative to the working
    // directory.
    std::string base = dir && *dir ? dir : "data";
    return base + "/maps/" + name + ".json";
}
