/*
 * Turns a drag into view angles: the touch pass follows one finger and stores its scaled movement
 * in lookInput, then LookAround applies that as body yaw and camera pitch. DesktopControls also
 * writes lookInput and calls LookAround itself, but only while rightFingerId is -1, so a held
 * finger takes precedence.
 */
#include "player/FirstPersonController2.h"

#include "platform/app/Application.h"
#include "platform/input/Input.h"

using namespace platform;

void FirstPersonController2::Start() {
  adsCameraSensitivity = hipcameraSensitivity * 0.5f;
  rightFingerId = -1;
  halfScreenWidth = static_cast<float>(engine->Service<Application>().screen.width / 2);
}

void FirstPersonController2::Update() {
  GetTouchInput();
  if (rightFingerId != -1) LookAround();
}

void FirstPersonController2::GetTouchInput() {
  const Input& in = engine->Service<Input>();
  for (int i = 0; i < in.touchCount(); ++i) {
    const Touch& t = in.GetTouch(i);
    switch (t.phase) {
      case TouchPhase::Began:
        if (t.position.x > halfScreenWidth && rightFingerId == -1) rightFingerId = t.fingerId;
        break;
      case TouchPhase::Moved:
        if (t.fingerId == rightFingerId) {
          float sensitivity = onAim ? adsCameraSensitivity : hipcameraSensitivity;
          lookInput = t.deltaPosition * sensitivity * engine->time.deltaTime;
        }
        break;
      case TouchPhase::Stationary:
        // Update applies lookInput on every frame the finger is held, so without this reset a
        // resting finger would keep turning the view.
        if (t.fingerId == rightFingerId) lookInput = Vector2{};
        break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled:
        if (t.fingerId == rightFingerId) rightFingerId = -1;
        break;
    }
  }
}

void FirstPersonController2::LookAround() {
  // The limit stops the view tipping over: at pitch 85, an input of -10 gives 95, which is held at
  // 90.
  cameraPitch = Mathf::Clamp(cameraPitch - lookInput.y, -90.0f, 90.0f);
  if (cameraTransform) cameraTransform->transform.SetLocalRotation(Quaternion::AngleAxis(cameraPitch, Vector3::right()));
  gameObject->transform.Rotate(Vector3{0.0f, lookInput.x, 0.0f});
}
