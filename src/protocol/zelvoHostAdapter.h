#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class adapterWindow;
class commandSequence;
class DeferredCall;
class Serial;
class serialQueue;

// One adapter found on a serial port: what the program knows of it, the port it
// talks through and the command sequence in progress. Every command line is
// built here and goes out through sendSerial; replies come back through
// receiveSerial. Every method runs on the GUI thread.
class zelvoHostAdapter
{
public:
    // The reply state queued with every command; the state of the head command
    // tells the decoder how to read a reply. Stored as a 64-bit number, so the
    // values are fixed. Per-pin families are base + pin (0..4).
    enum zelvoSerialCommManagerState : int64_t
    {
        stateGetFWVersion = 0,
        stateGetHWVersion = 1,
        stateGetOperationMode = 2,
        stateSetOperationMode = 3,
        stateSetLED = 4,
        stateSetIOpinOpMode0 = 5,
        stateSetIOpinOpMode1 = 6,
        stateSetIOpinOpMode2 = 7,
        stateSetIOpinOpMode3 = 8,
        stateSetIOpinOpMode4 = 9,
        stateGetIOpinOpMode0 = 10,
        stateGetIOpinOpMode1 = 11,
        stateGetIOpinOpMode2 = 12,
        stateGetIOpinOpMode3 = 13,
        stateGetIOpinOpMode4 = 14,
        stateDisconnect = 15,
        stateSetIOpinValue0 = 16,
        stateSetIOpinValue1 = 17,
        stateSetIOpinValue2 = 18,
        stateSetIOpinValue3 = 19,
        stateSetIOpinValue4 = 20,
        stateGetIOpinValue0 = 21,
        stateGetIOpinValue1 = 22,
        stateGetIOpinValue2 = 23,
        stateGetIOpinValue3 = 24,
        stateGetIOpinValue4 = 25,
        stateSetIOpinPWMFreq0 = 26,
        stateSetIOpinPWMFreq1 = 27,
        stateSetIOpinPWMFreq2 = 28,
        stateSetIOpinPWMFreq3 = 29,
        stateSetIOpinPWMFreq4 = 30,
        stateGetI2CFrequency = 31,
        stateSetI2CFrequency = 32,
        stateGetI2CPullUps = 33,
        stateSetI2CPullUps = 34,
        stateScanI2CTargetAddress = 35,
        stateScanI2CEntireBus = 36,
        stateNone = 37,
        stateRequestBytesI2C = 38,
        stateStartI2C = 39,
        stateWriteI2C = 40,
        stateEndI2C = 41,
        stateBufferClear = 42,
        stateBufferWrite = 43,
        stateSetSPIBitOrder = 44,
        stateGetSPIBitOrder = 45,
        stateSetSPITXBits = 46,
        stateSetSPIMode = 47,
        stateGetSPIFrequency = 48,
        stateSetSPIFrequency = 49,
        stateGetSPITXBits = 50,
        stateGetSPIMode = 51,
        stateTransferSPI = 52,
        stateSetCSPinLow = 53,
        stateSetCSPinHigh = 54,
        stateBeginSPI = 55,
        stateEndSPI = 56,
        stateBufferRead = 57,
    };
    static constexpr int64_t stateCount = 58;

    enum ioPinOpMode : int64_t
    {
        pinModeNone = 0,
        pinModeDIN = 1,
        pinModeDOUT = 2,
        pinModePWM = 3,
        pinModeAIN = 4,
        pinModeAOUT = 5,
    };

    // The pins IO0..IO4.
    static constexpr int64_t pinCount = 5;

    zelvoHostAdapter(const QString &port, const QString &guid);
    ~zelvoHostAdapter();
    zelvoHostAdapter(const zelvoHostAdapter &) = delete;
    zelvoHostAdapter &operator=(const zelvoHostAdapter &) = delete;

    // --- The model (declared order) ---
    std::shared_ptr<commandSequence> activeSequence;
    QString fwVersion = QStringLiteral("Unknown");
    QString guid;
    QString hwVersion = QStringLiteral("Unknown");
    int64_t i2c0FreqKHz = 400;
    int64_t i2c0PullEnabled = 0;
    QString operationMode = QStringLiteral("None");
    ioPinOpMode pinOpModeIO0 = pinModeNone;
    ioPinOpMode pinOpModeIO1 = pinModeNone;
    ioPinOpMode pinOpModeIO2 = pinModeNone;
    ioPinOpMode pinOpModeIO3 = pinModeNone;
    ioPinOpMode pinOpModeIO4 = pinModeNone;
    QString port;
    std::optional<QStringList> receivedBytesI2C; // none until the first read reply
    QString rxdResponses;
    std::optional<QStringList> scanDeviceList; // none until the first whole-bus scan
    std::optional<QStringList> sentBytesI2C;   // none until the first acknowledged write
    QString sentMessage = QStringLiteral("none");
    int64_t spi0FreqKHz = 0;
    int64_t spi0LSBFirst = 0;
    // The window's serial-port object once connect has run; not owned: it lives
    // for the whole run.
    Serial *usb = nullptr;

    // The pin-mode field of pin 0..4; null for another pin.
    ioPinOpMode *pinOpModeField(int64_t pin);

    // --- Connection and sending ---
    // Binds `serial` to this adapter's port and opens it. False, with nothing
    // opened, when no system port has the adapter's port name.
    bool connect(Serial *serial);
    // Ends the connection: optional final command ("+RESET", "+BTLDR"), the
    // disconnected layout and the window's disconnect with its delay.
    void disconnect(const QString &finalCommand, adapterWindow &window);
    // Queues one command if the port opens.
    void sendSerial(const QString &command, zelvoSerialCommManagerState state);
    // Queues a series of commands whole or not at all. False, with nothing
    // queued, when the port does not open or the queue has no room for all of
    // them ("Command queue is full; nothing was sent.").
    using seriesLine = std::pair<QString, zelvoSerialCommManagerState>;
    bool sendSerialSeries(const std::vector<seriesLine> &lines);
    // Decodes one framed reply text (the reply decoder).
    void receiveSerial(const QString &reply, adapterWindow &window);

    QString getFWVersion() const;
    QString getHWVersion() const;
    void setFWVersion(const QString &text);
    void setHWVersion(const QString &text);
    void setUSBSerial(Serial *serial);
    // The reply time-out hook: armed after every write, it does nothing.
    void writeTimeout();
    // Drops the pending writeTimeout call, if any.
    void cancelWriteTimeout();

    // --- Commands ---
    void getI2CFrequencyKHz();
    void getI2CPullUps();
    void getIOpinOpMode(int64_t pin);
    void getIOpinValue(int64_t pin);
    void getOperationMode();
    void getSPIBitOrder();
    void getSPIFrequencyKHz();
    void getSPIMode();
    void getSPITXBits();
    // Start, register byte(s), end with repeated start, read: queued whole or not at all.
    void readRegisterI2C(const QString &address, const QString &regHigh, const QString &regLow,
                         const QString &count, bool use16);
    void requestBytesI2C(const QString &address, int64_t count);
    void scanI2C(const QString &address);
    void setI2CFrequencyKHz(int64_t kHz);
    void setI2CPullUps(const QString &setting);
    void setIOpinOpMode(int64_t pin, const QString &mode);
    void setIOpinPWMFreq(int64_t pin, int64_t hertz);
    void setIOpinValue(int64_t pin, const QString &value);
    bool setLED(const QString &levels);
    void setLEDRGB(int64_t red, int64_t green, int64_t blue);
    void setOperationMode(const QString &mode);
    void setSPIBitOrder(const QString &order);
    void setSPIChipSelectPin();
    void setSPIFrequencyKHz(int64_t kHz);
    void writeBytesI2C(const QString &address, const QString &data, bool repeatedStart);

    // The pause of a disconnect blocks the calling thread through this; tests
    // install a recording one so they stay fast. Returns the previous one.
    using Sleeper = void (*)(int64_t milliseconds);
    static Sleeper setSleeper(Sleeper sleeper);

private:
    // The window's queue once this adapter's port is open; null (with the
    // message or debug line already given) otherwise.
    serialQueue *openQueue(const char *method);
    // A port that will not open is told once per user action: one click may
    // queue several lines (a register read queues five), and a lost device
    // would otherwise raise one box per line. Set when the box is shown,
    // cleared when control is back in the event loop.
    bool m_openFailureShown = false;
    std::unique_ptr<DeferredCall> m_openFailureShownReset;
};
