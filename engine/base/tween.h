// Easing curves: maps of normalised time t in [0, 1] to progress (0 at t = 0, 1 at t = 1).
#pragma once

namespace eng::tween {

/// t^rate: starts slowly.
float easeIn(float t, float rate);
/// t^(1/rate): ends slowly.
float easeOut(float t, float rate);
/// easeIn over the first half, mirrored over the second.
float easeInOut(float t, float rate);

float sineEaseIn(float t);
float sineEaseOut(float t);
float sineEaseInOut(float t);

/// 2^(10 (t - 1)), exactly 0 at t = 0.
float expoEaseIn(float t);
/// 1 - 2^(-10 t), exactly 1 at t = 1.
float expoEaseOut(float t);
float expoEaseInOut(float t);

/// Pulls back a little (about 10 %) before moving on.
float backEaseIn(float t);
/// Overshoots a little (about 10 %) and settles.
float backEaseOut(float t);
float backEaseInOut(float t);

/// Bounces at the start, like bounceEaseOut played backwards.
float bounceEaseIn(float t);
/// Falls to 1 and bounces three times with shrinking heights.
float bounceEaseOut(float t);
float bounceEaseInOut(float t);

/// A spring released at the end; `period` is the oscillation period in normalised time.
float elasticEaseIn(float t, float period);
/// Overshoots and oscillates around 1 with decaying amplitude 2^(-10 t).
float elasticEaseOut(float t, float period);
float elasticEaseInOut(float t, float period);

}  // namespace eng::tween
