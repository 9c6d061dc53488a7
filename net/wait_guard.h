#pragma once
// Set while the game waits for its server. The wait keeps the window alive, so timer ticks still run in
// the middle of a turn's logic; they ask busy() and leave moves, turn changes and requests alone.
namespace trevonia {

class WaitGuard {
public:
    bool busy() const { return depth_ > 0; }

    class Hold {
    public:
        explicit Hold(WaitGuard& guard) : guard_(guard) { ++guard_.depth_; }
        ~Hold() { --guard_.depth_; }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        WaitGuard& guard_;
    };

private:
    int depth_ = 0;
};

} // namespace trevonia
