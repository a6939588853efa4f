#pragma once
// The look of dynamite, shared by every scene that throws it: the red stick
// with its sparking fuse, and the blast of flame, dust and a flash of light
// that dies away. Only art: the fuse and the blast's rules live elsewhere.

namespace rm {
class GameObject;
} // namespace rm

struct BlastArt {
    static void stick(rm::GameObject& o);
    static void blast(rm::GameObject& o);
};
