// The settings dialog shown modally through WizardShow, as a driver program
// shows it, on the built-in register.
#pragma once

#include "DriverAutomation.h"
#include "RegisterProfile.h"
#include "VirtualRegister.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

// Runs Inspect on the settings dialog once WizardShow has it open, then closes it.
inline void showWizardAndInspect(const std::function<void(QWidget *)> &inspect)
{
    bool inspected = false;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (inspected || !dialog || dialog->objectName() != QStringLiteral("TfrmWizard22fr"))
            return;
        inspected = true;
        inspect(dialog);
        QMetaObject::invokeMethod(dialog, "reject");
    });
    timer.start(10);
    const DriverRef driver = std::make_shared<VirtualRegister>(RegisterProfile::builtInDefault());
    WizardShow(false, nullptr, &driver);
    EXPECT_TRUE(inspected);
}
