#include "ui/Shaker.h"

#include "platform/engine/Perlin.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace jex {

namespace {
void Fields(engine::ComponentType& t) {
    t.Field("PositionScale", &Shaker::PositionScale)
        .Field("RotationScale", &Shaker::RotationScale)
        .Field("shakeSpeed", &Shaker::shakeSpeed);
}

// The noise walk, about -1 to 1.
float Walk(float x, float y) {
    return 2 * engine::Perlin::Noise(x, y) - 1;
}

// The speed of the return: a step of speed / 50 per frame. A speed of 0 or less would never arrive,
// so it returns as the default speed does, in one step.
float ReturnStep(std::int32_t speed) {
    return speed > 0 ? static_cast<float>(speed) / 50 : 1.0f;
}
}  // namespace

JEX_DEFINE_COMPONENT(Shaker, engine::Component, "Shaker", &Fields)

void Shaker::Shake(float duration, std::int32_t power) {
    engine::Transform* t = transform();
    if (co) {
        StopRoutine(co);
        co.reset();
        t->localPosition = origin;
        t->localRotation = originRotation;
    }
    if (!sceneObject()->activeInHierarchy()) return;
    if (power <= 0) power = shakeSpeed;
    shakeSpeed = power;
    // Cleared by the routine when it ends; it always waits at least once, so it is still running here.
    co = StartRoutine(DoShake(duration), "DoShake");
}

engine::Routine Shaker::DoShake(float duration) {
    engine::Transform* t = transform();
    origin = t->localPosition;
    originRotation = t->localRotation;
    const engine::Vector3 originAngles = originRotation.eulerAngles();
    const float speed = static_cast<float>(shakeSpeed) / 200;

    // Start where the walk is near its middle, so that the shake starts close to the origin.
    float nx = 10 * engine::Random::value();
    const float ny = 100 * engine::Random::value();
    for (int i = 0; i < kMaxNoiseSearchSteps; ++i) {
        const float n = engine::Perlin::Noise(nx, ny);
        if (n <= 0.525f && n >= 0.475f) break;
        nx += 0.05f;
    }

    engine::Vector3 o{}, q{};
    float step = 0;
    double elapsed = 0;
    while (elapsed < duration) {
        if (PositionScale.x != 0) o.x = Walk(nx + step, ny) * PositionScale.x;
        if (PositionScale.y != 0) o.y = Walk(nx + 0.41f * step, ny + 0.41f * step) * PositionScale.y;
        if (PositionScale.z != 0) o.z = Walk(nx, ny + step) * PositionScale.z;
        if (RotationScale.x != 0) q.x = Walk(nx - step, ny) * RotationScale.x;
        if (RotationScale.y != 0) q.y = Walk(nx - 0.41f * step, ny - 0.41f * step) * RotationScale.y;
        if (RotationScale.z != 0) q.z = Walk(nx, ny - step) * RotationScale.z;
        const engine::Vector3 angles = originAngles + q;
        t->localRotation = engine::Quaternion::Euler(angles.x, angles.y, angles.z);
        t->localPosition = origin + o;
        step += speed;  // per frame, not per second
        elapsed += engine::Time::deltaTime();
        co_await nullptr;
    }

    const engine::Vector3 a = t->localPosition;
    const engine::Quaternion r = t->localRotation;
    for (float k = 0; k < 1; k += ReturnStep(shakeSpeed)) {
        t->localPosition = a + (origin - a) * k;
        t->localRotation = engine::Quaternion::Slerp(r, originRotation, k);
        co_await nullptr;
    }
    t->localPosition = origin;
    t->localRotation = originRotation;
    co.reset();
}

}  // namespace jex
