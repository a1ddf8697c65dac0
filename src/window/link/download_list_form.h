#pragma once
// The download status list of the group download: created once with the
// main window and shown by the senders that use it.

#include <functional>

#include "window/link/progress_form.h"
#include "platform/widgets/controls.h"

// The download status list "信息下载状态列表": the progress window's label,
// bar, panels and cycling timer, with a memo the sender fills and two
// buttons the sender enables when a group download ends: "重新发送" runs
// the group download again (resend), "结束" closes the list.
class TForm18 : public TFDown {
public:
    explicit TForm18(QWidget* parent = nullptr);
    void FormShow();
    void Button2Click(qm::Sender sender);   // 重新发送
    void Button1Click(qm::Sender sender);   // 结束

    // The group download of the main window; empty until the group
    // download is wired, and then "重新发送" does nothing.
    std::function<void()> resend;

    qm::TMemo* Memo1 = nullptr;
    qm::TButton* Button2 = nullptr, *Button1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};
