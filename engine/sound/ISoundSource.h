#pragma once
// What a playing sound holds of the output layer: one source of the pool, streaming its sound file.

namespace ob::sound
{

class ISoundSource
{
public:
    virtual ~ISoundSource() = default;
    // From stopped only: fills the streaming buffers and starts playing.
    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual void Stop() = 0;
    // Marks the source stopped once it has played its whole (not looping) stream.
    virtual void UpdateState() = 0;
    virtual void SetGain(float gain) = 0;
    virtual bool IsStopped() = 0;
    virtual void SetLooping(bool looping) = 0;
    // Seconds from the start of the stream.
    virtual double GetPosition() = 0;
    virtual void SetPosition(double seconds) = 0;
    virtual double GetLength() = 0;
};

} // namespace ob::sound
