// The ten stone materials. A style says what the stone is made of at each
// point (colour, relief, shine) and how its letters are cut.
#pragma once
#include "image.h"

#include <QImage>
#include <memory>
#include <string>
#include <vector>

namespace runeart {

// Design units: the stone picture is 120 x 160 units whatever its pixel size.
constexpr double kDesignW = 120.0;
constexpr double kDesignH = 160.0;

struct Material {
    Vec3 albedo{0.5, 0.5, 0.5};
    double bump = 0.0;  // relief added to the surface height (design units)
    double tiltX = 0.0; // facet tilt added to the surface normal
    double tiltY = 0.0;
    Vec3 glow{0, 0, 0}; // light of its own (stars, glints), not shaded
};

// Where a material is sampled: texture coordinates in design units, plus the
// distance from the stone's edge (gems glow from inside).
struct Sample {
    double x, y; // texture coordinates
    double edge; // distance to the stone's outline, design units
};

struct Carving {
    double depth = 3.0;         // groove depth, design units
    Vec3 colour{0.1, 0.1, 0.1}; // colour at the bottom of the groove
    double colourMix = 0.6;     // how far the groove takes that colour
    double occlusion = 0.35;    // darkening of the groove floor
    bool inlay = false;         // the groove holds a metal inlay
    Vec3 inlayColour{0.95, 0.8, 0.4};
    double inlaySpecular = 0.8;
    double seam = 0.9; // width of the dark seam round an inlay
};

struct Lighting {
    double ambient = 0.35;
    double specular = 0.15;
    double shininess = 20.0;
    Vec3 specColour{1, 1, 1};
    double bevelWidth = 14.0; // rounded rim width, design units
    double bevelHeight = 9.0;
    double dome = 3.0;
    int glints = 0; // sparkles on gems
    Vec3 glintColour{1, 1, 1};
};

class Style {
public:
    virtual ~Style() = default;
    std::string name;
    std::string folder;
    Lighting light;
    Carving carve;

    // Called once per picture before sampling: seed varies the piece of
    // material a stone is cut from; scale is pixels per design unit of the
    // sampling grid.
    virtual void prepare(uint32_t seed, double scale) {
        (void)seed;
        (void)scale;
    }
    virtual Material sample(const Sample& s) const = 0;
    virtual std::unique_ptr<Style> clone() const = 0;
};

// The styles in style order (folders style1, style2, ...; ten today).
std::vector<std::unique_ptr<Style>> makeStyles();

} // namespace runeart
