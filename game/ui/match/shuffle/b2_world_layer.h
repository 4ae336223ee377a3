// A layer that owns a physics world and shows its bodies through body sprites.
#pragma once

#include <box2d/box2d.h>

#include <memory>
#include <vector>

#include "framework/ui/touchable_view.h"

class CxUiB2BodySprite;

/// A full-screen layer that owns a Box2D world and keeps, in order of addition, the body sprites
/// it shows (its children; the list does not own them). It is a touchable view whose touch
/// listener is never switched on, so it takes no touches and lets every key pass. It is the world's
/// contact listener, with the library's do-nothing handlers, and it hears the world's
/// destruction of joints and fixtures through its destruction listener.
///
/// The world starts with gravity (0, 9.8) m/s^2, warm starting, continuous physics and sleeping
/// allowed. Destroying the layer deletes the world with every body, fixture and joint in it;
/// sprites still bound to its bodies are unbound first.
class CxUiB2WorldLayer : public ccx::CCxTouchableView, public b2ContactListener {
  public:
    /// Forwards the world's goodbyes to the layer.
    class CxDestructionListener : public b2DestructionListener {
      public:
        explicit CxDestructionListener(CxUiB2WorldLayer* layer) : layer_(layer) {}
        void SayGoodbye(b2Joint* joint) override;
        void SayGoodbye(b2Fixture* fixture) override;

      private:
        CxUiB2WorldLayer* layer_;
    };

    /// A point query: run it with the world's QueryAABB over a box around `point`; `fixture` is
    /// the first pickable fixture found that contains the point, or none.
    class CxQueryCallback : public b2QueryCallback {
      public:
        CxQueryCallback(CxUiB2WorldLayer* layer, const b2Vec2& point) : layer(layer), point(point) {}
        bool ReportFixture(b2Fixture* fixture) override;

        CxUiB2WorldLayer* layer;
        b2Vec2 point;
        b2Fixture* fixture = nullptr;
    };

    /// An autoreleased layer with its world.
    static CxUiB2WorldLayer* create();

    b2World* getWorld() const { return world_.get(); }
    /// The body sprites in order of addition.
    const std::vector<CxUiB2BodySprite*>& getBodies() const { return bodies_; }

    /// Appends the sprite to the bodies and adds it to the layer at z.
    virtual void addSpriteBody(CxUiB2BodySprite* sprite, int z);
    /// Each calls the body operation of the same name on every entry of the bodies, in order.
    virtual void callBodys_updateOnTick(float dt);
    virtual void callBodys_updateTransformByBody();
    virtual void callBodys_onAfterReady();
    virtual void callBodys_onBeforeJudge();
    /// A fixture or joint the world is about to destroy with its body; nothing here.
    virtual void onB2_SayGoodbye(b2Fixture* fixture);
    virtual void onB2_SayGoodbye(b2Joint* joint);
    /// One fixture of a point query: passes over (true) every fixture whose body is not dynamic
    /// or has no pickable sprite, and stops the query (false) at the first that contains the
    /// query's point, which it stores in the callback.
    virtual bool onB2_ReportFixture(CxQueryCallback* callback, b2Fixture* fixture);

    /// A body sprite removed from the layer leaves the bodies too (it keeps its body).
    void removeChild(eng::Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    /// Layers are made by `create()`.
    CxUiB2WorldLayer();
    ~CxUiB2WorldLayer() override;

  private:
    std::vector<CxUiB2BodySprite*> bodies_;
    std::unique_ptr<CxDestructionListener> destructionListener_;
    std::unique_ptr<b2World> world_;
};
