/*
 * Builds everything visible on the cricket ground from procedural meshes. BuildStadiumView hangs
 * the fixed scenery on a new root at the ground's centre, then looks up stumps, boards, players
 * and ball by name in the scene and gives them "Look" children, so those objects must exist
 * beforehand; one that is not found is skipped. Shape and colour are separate steps for the
 * figures: dressing hangs the meshes on the joints, and painting finds them again by their order.
 * That lets DressSides recolour the teams later without rebuilding anything. The same call ends by
 * creating the broadcast camera.
 */
#include "ground/stadium_mesh.h"

#include "ground/ball_path.h"
#include "ground/ground_markers.h"
#include "ground/ground_scene.h"
#include "ground/ground_sound.h"
#include "ground/ground_view.h"
#include "ground/team_kit.h"
#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/mesh.h"
#include "platform/mesh_renderer.h"
#include "platform/scene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

namespace cricket {

using platform::Color;
using platform::GameObject;
using platform::Mesh;
using platform::MeshRenderer;
using platform::Vec2;
using platform::Vec3;

namespace {

using MeshPtr = std::shared_ptr<const Mesh>;

// Sizes of the square and its markings, in metres.
constexpr float kPitchHalfWidth = 3.05f * 0.5f;
constexpr float kLineWidth = 0.08f;
constexpr float kPoppingHalfLength = 1.83f;
// Also the half length of the bowling crease, so that line ends exactly on the two return creases,
// 2.64 m apart.
constexpr float kReturnCreaseX = 1.32f;
constexpr float kReturnCreaseBehind = 2.44f;
constexpr float kStumpRadius = 0.0175f;
constexpr float kStumpHeight = 0.71f;
constexpr float kStumpSpan = 0.2286f;

// Heights that keep the flat layers apart in depth.
constexpr float kSquareY = 0.003f;
// Each layer must stay above the one it covers: outfield at 0, then square, pitch, wear and lines
// on top. Two layers at equal height would flicker against each other.
constexpr float kPitchY = 0.006f;
constexpr float kWearY = 0.008f;
constexpr float kLineY = 0.010f;

// Serves in two ways: as the vertex colour of meshes coloured through their renderer, and as the
// renderer colour of meshes that carry their own vertex colours.
const Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const Color kStripeLight = Color::Bytes(92, 158, 60);
const Color kStripeDark = Color::Bytes(70, 134, 46);
const Color kSquare = Color::Bytes(96, 150, 62);
const Color kPitch = Color::Bytes(206, 182, 128);
const Color kWear = Color::Bytes(184, 156, 104);
const Color kLine = Color::Bytes(248, 248, 244);
const Color kApron = Color::Bytes(52, 92, 44);
const Color kStumpColour = Color::Bytes(242, 236, 214);
const Color kRopeColour = Color::Bytes(236, 236, 240);
const Color kStandFace = Color::Bytes(40, 44, 56);
const Color kRoof = Color::Bytes(70, 74, 84);
const Color kSightScreen = Color::Bytes(236, 238, 240);
const Color kPole = Color::Bytes(96, 100, 108);
const Color kLamp = Color::Bytes(255, 250, 226);
const Color kSkyHorizon = Color::Bytes(206, 224, 238);
const Color kSkyZenith = Color::Bytes(88, 142, 214);
const std::array<Color, 4> kBoardColours = {Color::Bytes(24, 74, 168), Color::Bytes(204, 34, 40),
                                            Color::Bytes(250, 196, 30), Color::Bytes(20, 140, 120)};

// The default sides, until the match's teams are known: the umpires always wear their own dress.
const TeamKit kBattingKit{Color::Bytes(30, 62, 150), Color::Bytes(24, 46, 110), Color::Bytes(20, 34, 84)};
const TeamKit kFieldingKit{Color::Bytes(250, 200, 40), Color::Bytes(22, 110, 70), Color::Bytes(22, 110, 70)};
const TeamKit kUmpireKit{Color::Bytes(242, 236, 216), Color::Bytes(34, 34, 40), Color::Bytes(242, 236, 216)};
const Color kSkin = Color::Bytes(176, 126, 92);
const Color kPads = Color::Bytes(246, 246, 242);
const Color kShoes = Color::Bytes(236, 236, 236);
const Color kWillow = Color::Bytes(226, 200, 146);
const Color kGrip = Color::Bytes(40, 40, 44);
const Color kBallColour = Color::Bytes(250, 250, 246);

// At t = 0 the result is a, at t = 1 it is b. The share is not clamped here, so callers keep it in
// 0..1; alpha is set to 1 whatever the inputs hold.
Color Mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.0f};
}

// The cap at 1 lets callers brighten as well as darken: the crowd uses factors up to 1.15. Alpha
// is kept as it was.
Color Scaled(const Color& c, float k) {
    return {std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k), c.a};
}

// A fixed hash for the crowd's speckle: the same stands every run, and no game random is spent on looks.
uint32_t Hash(uint32_t x) {
    // Unsigned arithmetic wraps, so the multiplications are well defined on overflow. Zero hashes
    // to zero; the crowd's seeds start at 1.
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// Takes the low 16 bits only, giving 0 to 1 with both ends possible.
float Unit(uint32_t seed) {
    return static_cast<float>(Hash(seed) & 0xffffU) / 65535.0f;
}

// Angle 0 points along +z and grows towards +x, so a quarter turn gives (radius, y, 0). A negative
// radius points back towards the centre, which StandsMesh uses for its normals.
Vec3 Around(float radius, float angle, float y) {
    return Vec3(std::sin(angle) * radius, y, std::cos(angle) * radius);
}

// The stadium's own parts never move nor change: the renderer merges them into a few meshes.
MeshRenderer* Show(GameObject& object, MeshPtr mesh, Color colour = kWhite) {
    // The renderer is returned so that callers can chain SetLit or SetCastsShadow. One object may
    // be shown several meshes this way; a floodlight tower has three.
    auto* renderer = object.AddComponent<MeshRenderer>(std::move(mesh), colour);
    renderer->SetStatic(true);
    return renderer;
}

// A "Look" child of `parent` at `offset` showing the mesh.
MeshRenderer* Dress(GameObject& parent, const MeshPtr& mesh, Color colour, const Vec3& offset = Vec3(0.0f)) {
    // The child's name is what LooksOf searches for, and the order of Dress calls on a joint is
    // the order in which Paint hands out colours. The renderer is not marked static here because
    // figures move; the boards do that themselves.
    GameObject* look = parent.CreateChild(std::string(kLookChild));
    look->localPosition = offset;
    return look->AddComponent<MeshRenderer>(mesh, colour);
}

GameObject* Part(GameObject& root, std::string_view name) {
    GameObject* part = root.CreateChild(std::string(name));
    return part;
}

std::shared_ptr<Mesh> BoxMesh(const Vec3& centre, const Vec3& size) {
    auto mesh = std::make_shared<Mesh>();
    mesh->AddBox(centre, size, kWhite);
    return mesh;
}

// Mown stripes across the ground, clipped to the oval.
MeshPtr OutfieldMesh(float radius) {
    auto mesh = std::make_shared<Mesh>();
    constexpr float kStripe = 6.0f;
    constexpr float kStep = 0.75f;
    // Rounded up so that the far rim is covered: a radius of 76 gives 152 / 6 = 25.3, so 26
    // stripes, the last clipped to 2 m.
    const int stripes = static_cast<int>(std::ceil(2.0f * radius / kStripe));
    for (int s = 0; s < stripes; ++s) {
        const Color colour = s % 2 == 0 ? kStripeLight : kStripeDark;
        const float z0 = -radius + kStripe * static_cast<float>(s);
        const float z1 = std::min(radius, z0 + kStripe);
        // The small tolerance stops rounding in za from adding one more sliver of a quad at the
        // stripe's end.
        for (float za = z0; za < z1 - 1e-4f; za += kStep) {
            const float zb = std::min(z1, za + kStep);
            // Half the oval's width at this z. At the rim rounding can push the difference below
            // zero, and the square root would then give NaN; the clamp makes the width 0 and the
            // quad closes to a point.
            const float xa = std::sqrt(std::max(0.0f, radius * radius - za * za));
            const float xb = std::sqrt(std::max(0.0f, radius * radius - zb * zb));
            mesh->AddQuad(Vec3(-xa, 0, za), Vec3(-xb, 0, zb), Vec3(xb, 0, zb), Vec3(xa, 0, za), Vec3(0, 1, 0),
                          colour);
        }
    }
    return mesh;
}

MeshPtr PitchMesh(const GroundSceneValues& values) {
    auto mesh = std::make_shared<Mesh>();
    mesh->AddFlatRect(-kPitchHalfWidth, kPitchHalfWidth, -values.stumpZ, values.stumpZ, kPitchY, kPitch);
    // Worn footholds where the bowlers land and the batsmen take guard.
    for (const float end : {-1.0f, 1.0f}) {
        // Each patch runs from 1.4 m in front of the popping crease to 0.6 m behind it. With
        // creaseZ at 9 the negative end gives a = -7.6 and b = -9.6, so min and max are needed to
        // put the lower z first.
        const float a = end * (values.creaseZ - 1.4f);
        const float b = end * (values.creaseZ + 0.6f);
        mesh->AddFlatRect(-0.55f, 0.55f, std::min(a, b), std::max(a, b), kWearY, kWear);
    }
    return mesh;
}

MeshPtr SquareMesh(const GroundSceneValues& values) {
    // The square's closely mown grass, only a shade off the outfield's.
    auto mesh = std::make_shared<Mesh>();
    // Reaches 2.5 m past the stumps at both ends, so the square shows all round the pitch, which
    // stops at the stump line.
    const float halfLength = values.stumpZ + 2.5f;
    mesh->AddFlatRect(-5.0f, 5.0f, -halfLength, halfLength, kSquareY, kSquare);
    return mesh;
}

MeshPtr CreasesMesh(const GroundSceneValues& values) {
    auto mesh = std::make_shared<Mesh>();
    // Half the line's width, laid on both sides of the crease position, so the values give the
    // middle of the painted line and not its edge.
    const float w = kLineWidth * 0.5f;
    for (const float end : {-1.0f, 1.0f}) {
        const float popping = end * values.creaseZ;
        const float bowling = end * values.stumpZ;
        mesh->AddFlatRect(-kPoppingHalfLength, kPoppingHalfLength, popping - w, popping + w, kLineY, kLine);
        mesh->AddFlatRect(-kReturnCreaseX, kReturnCreaseX, bowling - w, bowling + w, kLineY, kLine);
        // The return creases start at the popping crease and run 2.44 m away from the middle of
        // the pitch; the sign of end turns them round for the other side.
        const float back = end * (values.creaseZ + kReturnCreaseBehind);
        for (const float side : {-1.0f, 1.0f})
            mesh->AddFlatRect(side * kReturnCreaseX - w, side * kReturnCreaseX + w, std::min(popping, back),
                              std::max(popping, back), kLineY, kLine);
    }
    return mesh;
}

MeshPtr RopeMesh(float radius) {
    auto mesh = std::make_shared<Mesh>();
    constexpr float kHeight = 0.14f;
    constexpr float kThickness = 0.16f;
    constexpr int kSegments = 192;
    // The rope is an inner wall, an outer wall and a flat top, with no underside as it rests on
    // the ground. Its inner face lies exactly on the given radius and the thickness goes outwards.
    mesh->AddConeBand(radius, 0.0f, radius, kHeight, kSegments, kRopeColour, true);
    mesh->AddConeBand(radius + kThickness, 0.0f, radius + kThickness, kHeight, kSegments, kRopeColour, false);
    mesh->AddFlatRing(Vec2(radius), Vec2(radius + kThickness), kHeight, 0.0f, 2.0f * platform::kPi, kSegments,
                      kRopeColour);
    return mesh;
}

// The apron beyond the boards, then two tiers of seats full of a speckled crowd under a roof.
MeshPtr StandsMesh(float innerRadius) {
    auto mesh = std::make_shared<Mesh>();
    constexpr int kSegments = 360;
    const float step = 2.0f * platform::kPi / static_cast<float>(kSegments);
    // BuildStadiumView passes the banner radius plus 9, so this ring begins at the banner radius
    // plus 1, just where the outfield mesh ends. Changing one of these numbers alone opens a gap
    // or an overlap.
    mesh->AddFlatRing(Vec2(innerRadius - 8.0f), Vec2(innerRadius), 0.0f, 0.0f, 2.0f * platform::kPi,
                      kSegments, kApron);

    struct Tier {
        float r0, y0, r1, y1;
        int rows;
    };
    // Radii and heights of the front and back edge, then the rows. The lower tier's 26 rows cover
    // 22 m of depth and 11.8 m of height, about 0.85 m back and 0.45 m up per row.
    const Tier tiers[] = {{innerRadius, 1.2f, innerRadius + 22.0f, 13.0f, 26},
                          {innerRadius + 24.0f, 17.0f, innerRadius + 42.0f, 31.0f, 22}};
    const std::array<Color, 6> shirts = {Color::Bytes(30, 62, 150),   Color::Bytes(250, 200, 40),
                                         Color::Bytes(220, 220, 220), Color::Bytes(200, 50, 50),
                                         Color::Bytes(40, 40, 48),    Color::Bytes(60, 120, 200)};
    uint32_t seed = 1;
    // The height test in the wall tells the two tiers apart: the lower wall drops 1.2 m to the
    // ground, the upper one 3 m, from 17 to 14.
    for (const Tier& tier : tiers) {
        // The wall below the tier's front row.
        mesh->AddConeBand(tier.r0, tier.y0 - (tier.y0 > 5.0f ? 3.0f : 1.2f), tier.r0, tier.y0, kSegments,
                          kStandFace, true);
        for (int row = 0; row < tier.rows; ++row) {
            // Rows are sloping bands and not steps: the back edge of one row is the front edge of
            // the next, so no gap shows between them.
            const float t0 = static_cast<float>(row) / static_cast<float>(tier.rows);
            const float t1 = static_cast<float>(row + 1) / static_cast<float>(tier.rows);
            const float ra = tier.r0 + (tier.r1 - tier.r0) * t0;
            const float rb = tier.r0 + (tier.r1 - tier.r0) * t1;
            const float ya = tier.y0 + (tier.y1 - tier.y0) * t0;
            const float yb = tier.y0 + (tier.y1 - tier.y0) * t1;
            // Unit direction up the rake as (outwards, upwards), about (0.88, 0.47) for the lower
            // tier. The normal below is this turned by a right angle.
            const Vec2 slope = glm::normalize(Vec2(rb - ra, yb - ya));
            for (int s = 0; s < kSegments; ++s) {
                const float a0 = step * static_cast<float>(s);
                const float a1 = a0 + step;
                // Mostly dark seats with people of every colour among them.
                Color colour =
                    Mix(kStandFace, shirts[Hash(seed) % shirts.size()], 0.25f + 0.6f * Unit(seed + 7));
                // Brightness varies from 0.8 to 1.15. The offsets 7 and 13 give shirt share and
                // brightness other hash inputs than the shirt's choice, so the three do not go
                // together.
                colour = Scaled(colour, 0.8f + 0.35f * Unit(seed + 13));
                // Runs on through rows and tiers, so the upper tier does not repeat the lower
                // one's pattern.
                ++seed;
                // Outwards part about -0.47 and upwards part 0.88 for the lower tier, so the seats
                // face up and in towards the pitch. The middle angle gives each quad one flat
                // normal.
                const Vec3 n = Around(-slope.y, (a0 + a1) * 0.5f, slope.x);
                mesh->AddQuad(Around(ra, a0, ya), Around(ra, a1, ya), Around(rb, a1, yb), Around(rb, a0, yb),
                              n, colour);
            }
        }
    }
    // The back of the upper tier and the roof over it.
    const Tier& top = tiers[1];
    mesh->AddConeBand(top.r1, top.y1, top.r1, top.y1 + 4.0f, kSegments, kStandFace, true);
    // The roof climbs from 35 m at the back wall to 38 m at its front edge, which hangs 2 m in
    // front of the upper tier's first row.
    mesh->AddConeBand(top.r1, top.y1 + 4.0f, top.r0 - 2.0f, top.y1 + 7.0f, kSegments, kRoof, true);
    return mesh;
}

// A dome from the horizon to the zenith, lighter low down; drawn unlit.
MeshPtr SkyMesh(float radius) {
    auto mesh = std::make_shared<Mesh>();
    constexpr int kRings = 12;
    constexpr int kSegments = 48;
    for (int ring = 0; ring < kRings; ++ring) {
        // The lowest ring starts 0.2 radians under the horizon, about 179 m down at a radius of
        // 900, so no empty strip shows between the ground's edge and the sky.
        const float e0 =
            (static_cast<float>(ring) / kRings) * platform::kPi * 0.5f - (ring == 0 ? 0.2f : 0.0f);
        const float e1 = (static_cast<float>(ring + 1) / kRings) * platform::kPi * 0.5f;
        const auto colourAt = [](float elevation) {
            // The clamp gives the part below the horizon the plain horizon colour and keeps a
            // negative number out of the square root. The root makes the blue come early: one
            // twelfth of the way up, the mix is already 0.29.
            return Mix(kSkyHorizon, kSkyZenith,
                       std::sqrt(std::clamp(elevation / (platform::kPi * 0.5f), 0.0f, 1.0f)));
        };
        const Color c0 = colourAt(e0);
        const Color c1 = colourAt(e1);
        const float step = 2.0f * platform::kPi / kSegments;
        for (int s = 0; s < kSegments; ++s) {
            const float a0 = step * static_cast<float>(s);
            const float a1 = a0 + step;
            // Must be read before the four points are pushed, since the indices below count from
            // it. Positions, normals and colours have to grow together, one entry per vertex.
            const auto base = static_cast<uint32_t>(mesh->positions.size());
            const Vec3 points[4] = {Around(radius * std::cos(e0), a0, radius * std::sin(e0)),
                                    Around(radius * std::cos(e0), a1, radius * std::sin(e0)),
                                    Around(radius * std::cos(e1), a1, radius * std::sin(e1)),
                                    Around(radius * std::cos(e1), a0, radius * std::sin(e1))};
            const Color colours[4] = {c0, c0, c1, c1};
            for (int i = 0; i < 4; ++i) {
                mesh->positions.push_back(points[i]);
                // Normals point inwards because the dome is seen from inside.
                mesh->normals.push_back(-glm::normalize(points[i]));
                mesh->colours.push_back(colours[i]);
            }
            mesh->indices.insert(mesh->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
    }
    return mesh;
}

// The shared meshes of the players' figures, each hung on its joint.
struct FigureMeshes {
    // Box centres are in the joint's own space, and limbs hang below the joint they turn about.
    // The upper arm, for one, spans from 0.01 above its joint to 0.31 below, the small overlap
    // hiding the seam when the arm bends.
    MeshPtr hips = BoxMesh(Vec3(0.0f, -0.02f, 0.0f), Vec3(0.34f, 0.22f, 0.21f));
    MeshPtr torso = BoxMesh(Vec3(0.0f, 0.03f, 0.0f), Vec3(0.40f, 0.62f, 0.23f));
    MeshPtr neck = BoxMesh(Vec3(0.0f, -0.03f, 0.0f), Vec3(0.10f, 0.10f, 0.10f));
    MeshPtr head;
    MeshPtr helmet;
    MeshPtr hat;
    MeshPtr upperArm = BoxMesh(Vec3(0.0f, -0.15f, 0.0f), Vec3(0.10f, 0.32f, 0.10f));
    MeshPtr forearm = BoxMesh(Vec3(0.0f, -0.135f, 0.0f), Vec3(0.085f, 0.28f, 0.085f));
    MeshPtr hand = BoxMesh(Vec3(0.0f, -0.05f, 0.0f), Vec3(0.08f, 0.11f, 0.07f));
    MeshPtr thigh = BoxMesh(Vec3(0.0f, -0.225f, 0.0f), Vec3(0.15f, 0.47f, 0.15f));
    MeshPtr shin = BoxMesh(Vec3(0.0f, -0.215f, 0.0f), Vec3(0.12f, 0.44f, 0.12f));
    // Worn in place of the shin, not over it: wider, longer and set slightly forward.
    MeshPtr pad = BoxMesh(Vec3(0.0f, -0.2f, 0.03f), Vec3(0.17f, 0.52f, 0.17f));
    // A figure faces +z, so the toes, the pads and the helmet's peak all reach that way.
    MeshPtr foot = BoxMesh(Vec3(0.0f, -0.035f, 0.05f), Vec3(0.10f, 0.07f, 0.26f));
    // The blade spans -0.24 to -0.80 and the handle 0.05 to -0.25, so they overlap by 1 cm and the
    // bat shows no gap.
    MeshPtr blade = BoxMesh(Vec3(0.0f, -0.52f, 0.0f), Vec3(0.108f, 0.56f, 0.045f));
    MeshPtr handle = BoxMesh(Vec3(0.0f, -0.10f, 0.0f), Vec3(0.035f, 0.30f, 0.035f));

    // The members point to const meshes, so shapes made of several pieces are filled through a
    // local pointer first and assigned when finished.
    FigureMeshes() {
        auto round = std::make_shared<Mesh>();
        round->AddSphere(Vec3(0.0f, 0.08f, 0.0f), 0.11f, 8, kWhite);
        head = round;
        auto lid = std::make_shared<Mesh>();
        lid->AddSphere(Vec3(0.0f, 0.10f, 0.0f), 0.13f, 8, kWhite);
        lid->AddBox(Vec3(0.0f, 0.05f, 0.12f), Vec3(0.2f, 0.03f, 0.08f), kWhite);
        helmet = lid;
        auto brim = std::make_shared<Mesh>();
        brim->AddCylinder(Vec3(0.0f, 0.12f, 0.0f), 0.22f, 0.02f, 16, kWhite);
        brim->AddCylinder(Vec3(0.0f, 0.12f, 0.0f), 0.12f, 0.10f, 16, kWhite);
        hat = brim;
    }
};

// Decides the headgear, pads or bare shins, and which kit a figure wears. The runner counts as a
// Batsman and the bowler as a Fielder.
enum class Role { Batsman, Fielder, Keeper, Umpire };

// The looks hung on a joint, in the order they were dressed.
std::vector<MeshRenderer*> LooksOf(GameObject* joint) {
    // A missing joint gives an empty list, so painting a figure that lacks it does nothing. Only
    // direct children count, so looks further down the skeleton are left alone.
    std::vector<MeshRenderer*> looks;
    if (!joint) return looks;
    for (const auto& child : joint->children())
        if (child->name() == kLookChild)
            if (auto* renderer = child->GetComponent<MeshRenderer>()) looks.push_back(renderer);
    return looks;
}

// Matches colours to looks purely by position. Colours beyond the last look are dropped, and looks
// beyond the last colour keep what they have.
void Paint(GameObject* joint, std::initializer_list<Color> colours) {
    const std::vector<MeshRenderer*> looks = LooksOf(joint);
    size_t i = 0;
    for (const Color& colour : colours) {
        if (i >= looks.size()) break;
        looks[i++]->SetColour(colour);
    }
}

// Colours a dressed figure in its kit: shirt and sleeves, trousers, and for the batsmen the helmet in the
// team's darker shade with the keeper's gloves in the trim.
void ColourFigure(GameObject& root, Role role, const TeamKit& kit) {
    const bool padded = role == Role::Batsman || role == Role::Keeper;
    const auto joint = [&root](const std::string& path) { return root.Find(path); };
    Paint(joint("Pelvis"), {kit.trousers});
    Paint(joint("Pelvis/Spine"), {kit.shirt});
    const Color helmet = Scaled(kit.shirt, 0.55f);
    // The three colours follow the order neck, head, helmet used in DressFigure; reorder the Dress
    // calls there and this list must change too. Fielders and keepers have no entry because their
    // neck and head keep the skin colour from dressing.
    if (role == Role::Batsman) Paint(joint("Pelvis/Spine/Head"), {kSkin, kSkin, helmet});
    if (role == Role::Umpire) Paint(joint("Pelvis/Spine/Head"), {kSkin, kSkin, kit.trim});
    for (const char* side : {"L", "R"}) {
        const std::string s(side);
        const std::string arm = "Pelvis/Spine/Arm" + s;
        Paint(joint(arm), {kit.shirt});
        Paint(joint(arm + "/Forearm" + s), {role == Role::Umpire ? kit.shirt : Scaled(kit.shirt, 0.92f)});
        // The keeper is tested first since he is padded too; after that, padded can only mean a
        // batsman, whose gloves match his pads.
        const Color hands = role == Role::Keeper ? kit.trim : padded ? kPads : kSkin;
        Paint(joint(arm + "/Forearm" + s + "/Hand" + s), {hands});
        const std::string thigh = "Pelvis/Thigh" + s;
        Paint(joint(thigh), {kit.trousers});
        Paint(joint(thigh + "/Shin" + s), {padded ? kPads : kit.trousers});
        Paint(joint(thigh + "/Shin" + s + "/Foot" + s), {role == Role::Umpire ? kit.trousers : kShoes});
    }
}

// Hangs the meshes, mostly in plain white, then lets ColourFigure paint them. Each joint is looked
// up on its own, so a skeleton without one still gets the rest.
void DressFigure(GameObject& root, const FigureMeshes& m, Role role) {
    const bool padded = role == Role::Batsman || role == Role::Keeper;
    const auto joint = [&root](std::string_view path) { return root.Find(path); };
    if (GameObject* pelvis = joint("Pelvis")) Dress(*pelvis, m.hips, kWhite);
    if (GameObject* spine = joint("Pelvis/Spine")) Dress(*spine, m.torso, kWhite);
    if (GameObject* head = joint("Pelvis/Spine/Head")) {
        Dress(*head, m.neck, kSkin);
        Dress(*head, m.head, kSkin);
        if (role == Role::Batsman) Dress(*head, m.helmet, kWhite);
        if (role == Role::Umpire) Dress(*head, m.hat, kWhite);
    }
    for (const char* side : {"L", "R"}) {
        const std::string s(side);
        if (GameObject* arm = joint("Pelvis/Spine/Arm" + s)) Dress(*arm, m.upperArm, kWhite);
        if (GameObject* forearm = joint("Pelvis/Spine/Arm" + s + "/Forearm" + s))
            Dress(*forearm, m.forearm, kWhite);
        if (GameObject* hand = joint("Pelvis/Spine/Arm" + s + "/Forearm" + s + "/Hand" + s))
            Dress(*hand, m.hand, kWhite);
        if (GameObject* thigh = joint("Pelvis/Thigh" + s)) Dress(*thigh, m.thigh, kWhite);
        if (GameObject* shin = joint("Pelvis/Thigh" + s + "/Shin" + s))
            Dress(*shin, padded ? m.pad : m.shin, kWhite);
        if (GameObject* foot = joint("Pelvis/Thigh" + s + "/Shin" + s + "/Foot" + s))
            Dress(*foot, m.foot, kWhite);
    }
    // Default kits, so the figures are presentable before DressSides is called.
    ColourFigure(root, role,
                 role == Role::Batsman  ? kBattingKit
                 : role == Role::Umpire ? kUmpireKit
                                        : kFieldingKit);
}

struct Dressed {
    std::string name;
    Role role;
};

// The one list behind both dressing and recolouring, built on first use. A figure added here is
// handled by both.
const std::vector<Dressed>& DressedPlayers() {
    static const std::vector<Dressed> players = [] {
        std::vector<Dressed> list = {{std::string(markers::Batsman), Role::Batsman},
                                     {std::string(markers::Runner), Role::Batsman},
                                     {std::string(markers::Bowler), Role::Fielder},
                                     {std::string(markers::WicketKeeper), Role::Keeper},
                                     {std::string(markers::MainUmpireFigure), Role::Umpire},
                                     {std::string(markers::SideUmpireFigure), Role::Umpire}};
        // Counts from 1 up to and including kNoOfFielders + 1. Names the scene does not hold are
        // passed over by the callers.
        for (int i = 1; i <= kNoOfFielders + 1; ++i)
            list.push_back({"Fielder" + std::to_string(i), Role::Fielder});
        return list;
    }();
    return players;
}

void DressPlayers(platform::Scene& scene) {
    const FigureMeshes meshes;
    for (const Dressed& player : DressedPlayers())
        if (GameObject* root = scene.Find(player.name)) DressFigure(*root, meshes, player.role);
    // The bat's looks hang on the bat itself, so ColourFigure never repaints them with the hands.
    if (GameObject* bat = FindGroundObject(scene, "Bat")) {
        Dress(*bat, meshes.blade, kWillow);
        Dress(*bat, meshes.handle, kGrip);
    }
}

void DressStumps(platform::Scene& scene) {
    auto stump = std::make_shared<Mesh>();
    stump->AddCylinder(Vec3(0.0f, -kStumpHeight * 0.5f, 0.0f), kStumpRadius, kStumpHeight, 10, kWhite);
    auto bails = std::make_shared<Mesh>();
    // Two bails, each 0.48 of the span and centred a quarter span from the middle. They run from
    // about 2 mm to 112 mm on each side, leaving a narrow gap over the middle stump.
    for (const float side : {-1.0f, 1.0f})
        bails->AddBox(Vec3(side * kStumpSpan * 0.25f, 0.0f, 0.0f), Vec3(kStumpSpan * 0.48f, 0.02f, 0.02f),
                      kWhite);
    for (const std::string_view end : {markers::Stump1, markers::Stump2}) {
        GameObject* stumps = scene.Find(end);
        if (!stumps) continue;
        for (const char* name : {"Left", "Middle", "Right"})
            if (GameObject* one = stumps->FindChild(name)) Dress(*one, stump, kStumpColour);
        if (GameObject* top = stumps->FindChild("Bails")) Dress(*top, bails, kStumpColour);
    }
}

void DressBoards(platform::Scene& scene, const GroundSceneValues& values) {
    GameObject* boundary = scene.Find("Boundary");
    if (!boundary) return;
    // Each board is a box volume in the ground's content; its look is a box of the same size, with a white
    // strip along the top as advertising boards have.
    const float radius = values.groundBannerRadius;
    // Each board's share of the circumference plus 0.2 m, so neighbours overlap and the ring looks
    // closed. A radius of 75 with 60 boards gives 7.85 + 0.2 = 8.05 m. The max avoids dividing by
    // zero when there are no boards.
    const float width =
        2.0f * platform::kPi * radius / static_cast<float>(std::max(1, values.boardCount)) + 0.2f;
    // The visible board takes 0.6 of the fence's height: a 1.5 m fence gives a 0.9 m board, with
    // the strip from 0.90 to 0.98 above it.
    const float h = values.boundaryFenceHeight * 0.6f;
    auto board = std::make_shared<Mesh>();
    board->AddBox(Vec3(0.0f, h * 0.5f, 0.0f), Vec3(width, h, 0.3f), kWhite);
    auto strip = std::make_shared<Mesh>();
    strip->AddBox(Vec3(0.0f, h + 0.04f, 0.0f), Vec3(width, 0.08f, 0.3f), kWhite);
    int index = 0;
    // The looks are added to each board and not to the boundary, so the list being walked does not
    // change.
    for (const auto& child : boundary->children()) {
        if (child->name() != "Board") continue;
        // Halving the index gives neighbours in pairs the same colour: boards 0 and 1 the first, 2
        // and 3 the second, and board 8 starts again at the first.
        const Color colour = kBoardColours[static_cast<size_t>(index / 2) % kBoardColours.size()];
        // The boards stand still; a ball that hits one only bounces off.
        Dress(*child, board, colour)->SetStatic(true);
        Dress(*child, strip, kWhite)->SetStatic(true);
        ++index;
    }
}

void BuildStructures(GameObject& stadium, const GroundSceneValues& values) {
    // Sight screens behind each end, beyond the boards, and four floodlight towers in the corners.
    auto screen = BoxMesh(Vec3(0.0f, 4.0f, 0.0f), Vec3(16.0f, 8.0f, 0.6f));
    for (const float end : {-1.0f, 1.0f}) {
        GameObject* object = Part(stadium, "SightScreen");
        // 2.5 m beyond the boards puts the screens on the apron, which covers 1 to 9 m beyond
        // them.
        object->localPosition = Vec3(0.0f, 0.0f, end * (values.groundBannerRadius + 2.5f));
        Show(*object, screen, kSightScreen);
    }
    auto pole = BoxMesh(Vec3(0.0f, 27.0f, 0.0f), Vec3(1.4f, 54.0f, 1.4f));
    // Set back to z = -0.3 so that the lamps, centred on z = 0, stand out from its front face.
    auto frame = BoxMesh(Vec3(0.0f, 56.0f, -0.3f), Vec3(9.0f, 6.0f, 0.5f));
    auto lamps = std::make_shared<Mesh>();
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 5; ++col)
            lamps->AddBox(
                Vec3(-3.4f + 1.7f * static_cast<float>(col), 54.0f + 1.8f * static_cast<float>(row), 0.0f),
                Vec3(1.3f, 1.3f, 0.2f), kWhite);
    for (int corner = 0; corner < 4; ++corner) {
        // Gives 45, 135, 225 and 315 degrees, clear of the sight screens at 0 and 180.
        const float angle = (45.0f + 90.0f * static_cast<float>(corner)) * platform::kDegToRad;
        GameObject* tower = Part(stadium, "Floodlight");
        // This radius falls within the upper tier's depth, so the poles rise through the stands;
        // at 54 m they stand well above the roof's 38 m. The position must be set before LookAt,
        // which turns the tower from where it stands.
        tower->localPosition = Around(values.groundBannerRadius + 46.0f, angle, 0.0f);
        tower->LookAt(values.groundCentre);
        Show(*tower, pole, kPole);
        Show(*tower, frame, kRoof);
        // Unlit, so the lamps keep their full colour whatever the scene's lighting.
        Show(*tower, lamps, kLamp)->SetLit(false);
    }
}

} // namespace

// Only recolours, so the figures must have been dressed by BuildStadiumView first; on bare joints
// it has no effect. It can be called again with the kits exchanged when the sides change over.
void DressSides(platform::Scene& scene, const TeamKit& batting, const TeamKit& fielding) {
    for (const Dressed& player : DressedPlayers()) {
        if (player.role == Role::Umpire) continue;
        if (GameObject* root = scene.Find(player.name))
            ColourFigure(*root, player.role, player.role == Role::Batsman ? batting : fielding);
    }
}

void PlaceBroadcastCamera(platform::Camera& camera, const GroundSceneValues& values, float aspect) {
    const CameraShot shot = BroadcastShot(aspect, values);
    GameObject& object = camera.gameObject();
    // Position comes before LookAt, since the direction to the target depends on it. Calling again
    // with another aspect reframes the same camera.
    object.SetPosition(shot.position);
    object.LookAt(shot.target);
    camera.SetFieldOfView(shot.fieldOfView);
    // The far plane must reach past the sky dome of radius 900. At 1200 the camera can be up to
    // 300 m from the centre before the far side of the sky is cut off.
    camera.SetClipPlanes(0.5f, 1200.0f);
}

// Call once per scene, after its ground objects exist: a second call would add another stadium and
// a second set of looks on every figure. The returned camera belongs to the scene.
platform::Camera* BuildStadiumView(platform::Scene& scene, const GroundSceneValues& values) {
    GameObject* stadium = scene.CreateObject(std::string(kStadiumRoot));
    stadium->localPosition = values.groundCentre;

    // Unlit, so the sky's gradient appears as computed and the sun does not shade it.
    Show(*Part(*stadium, kSkyPart), SkyMesh(900.0f))->SetLit(false);
    // The flat layers of the ground only receive shadows.
    Show(*Part(*stadium, kOutfieldPart), OutfieldMesh(values.groundBannerRadius + 1.0f))
        ->SetCastsShadow(false);
    Show(*Part(*stadium, "Square"), SquareMesh(values))->SetCastsShadow(false);
    Show(*Part(*stadium, kPitchPart), PitchMesh(values))->SetCastsShadow(false);
    Show(*Part(*stadium, kCreasesPart), CreasesMesh(values))->SetCastsShadow(false);
    // Stands on groundRadius, while the outfield is measured from the banner radius; the two are
    // separate values. Unlike the flat layers, the rope keeps its shadow.
    Show(*Part(*stadium, kRopePart), RopeMesh(values.groundRadius));
    // The stands lie beyond the shadow map's square of ground: drawing them into it would cost a great deal
    // for shadows nobody sees.
    Show(*Part(*stadium, kStandsPart), StandsMesh(values.groundBannerRadius + 9.0f))->SetCastsShadow(false);
    BuildStructures(*stadium, values);

    DressStumps(scene);
    DressBoards(scene, values);
    DressPlayers(scene);
    if (GameObject* ball = scene.Find(markers::Ball)) {
        auto sphere = std::make_shared<Mesh>();
        sphere->AddSphere(Vec3(0.0f), kBallRadius, 8, kWhite);
        Dress(*ball, sphere, kBallColour);
    }

    GameObject* cameraObject = scene.CreateObject(std::string(kBroadcastCamera));
    auto* camera = cameraObject->AddComponent<platform::Camera>();
    PlaceBroadcastCamera(*camera, values);
    cameraObject->AddComponent<GroundView>(values);
    cameraObject->AddComponent<GroundSound>();
    return camera;
}

} // namespace cricket
