#pragma once
// CameraSystem: the frame-loop side of the camera rigs and cinematic players. Rigs in Fixed mode step after
// every physics step; rigs in Late mode, then the cinematic players, step in the Camera phase.
namespace Engine {

class CameraRig2D;
class CameraCinematics;

class CameraSystem {
public:
    static void Add(CameraRig2D& rig);
    static void Remove(CameraRig2D& rig);
    static void Add(CameraCinematics& player);
    static void Remove(CameraCinematics& player);

private:
    static void Install();
    static void RunFixed();
    static void RunCamera();
};

}  // namespace Engine
