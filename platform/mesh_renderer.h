#pragma once

#include "platform/component.h"
#include "platform/ui.h"

#include <memory>

namespace platform {

class Mesh;

// Draws a mesh with its object's world transform. The mesh is shared: many objects (the stumps, the
// players' limbs) draw one mesh each with their own pose. `colour` multiplies the mesh's vertex colours.
// Nothing is drawn by the headless backend; the desktop and web renderers draw every enabled renderer on
// an active object, seen from the scene's view camera, each mesh's copies in one call (see DrawPlan).
class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(std::shared_ptr<const Mesh> mesh, Color colour = {})
        : mesh_(std::move(mesh)), colour_(colour) {}

    const Mesh* mesh() const { return mesh_.get(); }
    void SetMesh(std::shared_ptr<const Mesh> mesh) { mesh_ = std::move(mesh); }
    Color colour() const { return colour_; }
    void SetColour(Color colour) { colour_ = colour; }
    // Unlit meshes show their colours as they are (the sky).
    bool lit() const { return lit_; }
    void SetLit(bool lit) { lit_ = lit; }
    // Lit meshes cast shadows in the sun unless told not to (flat ground that could only shadow itself).
    bool castsShadow() const { return castsShadow_; }
    void SetCastsShadow(bool casts) { castsShadow_ = casts; }
    // A static renderer says its object stays where it is and its look stays as it is (the stadium, the
    // boards): the renderer merges all such into a few meshes. Changing one still shows, at the cost of
    // merging them again.
    bool isStatic() const { return static_; }
    void SetStatic(bool isStatic) { static_ = isStatic; }

private:
    std::shared_ptr<const Mesh> mesh_;
    Color colour_;
    bool lit_ = true;
    bool castsShadow_ = true;
    bool static_ = false;
};

class Camera;
class SceneManager;

// The camera the 3D view is drawn from: the first enabled camera on an active object in the loaded scene,
// then in the persistent one. Null when there is none (the frame is then only the sky and the UI).
Camera* FindViewCamera(SceneManager& scenes);

} // namespace platform
