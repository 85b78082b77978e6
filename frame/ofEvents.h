// The frame's global events, built on Poco's FIFO events: listeners run
// synchronously in the order they were added, after the application's hook.
#pragma once

#include <Poco/Delegate.h>
#include <Poco/FIFOEvent.h>

class ofEventArgs {};

class ofResizeEventArgs : public ofEventArgs {
public:
    int width = 0;
    int height = 0;
};

class ofKeyEventArgs : public ofEventArgs {
public:
    int key = 0;
};

class ofMouseEventArgs : public ofEventArgs {
public:
    int x = 0;
    int y = 0;
    int button = 0;
};

class ofAudioEventArgs : public ofEventArgs {
public:
    float* buffer = nullptr;
    int bufferSize = 0;
    int nChannels = 0;
};

template <typename ArgumentsType>
class ofEvent : public Poco::FIFOEvent<ArgumentsType> {};

class ofCoreEvents {
public:
    ofEvent<ofEventArgs> setup;
    ofEvent<ofEventArgs> update;
    ofEvent<ofEventArgs> draw;
    ofEvent<ofEventArgs> exit;
    ofEvent<ofResizeEventArgs> windowResized;
    ofEvent<ofKeyEventArgs> keyPressed;
    ofEvent<ofKeyEventArgs> keyReleased;
    ofEvent<ofMouseEventArgs> mouseMoved;
    ofEvent<ofMouseEventArgs> mouseDragged;
    ofEvent<ofMouseEventArgs> mousePressed;
    ofEvent<ofMouseEventArgs> mouseReleased;
    ofEvent<ofAudioEventArgs> audioReceived;
    ofEvent<ofAudioEventArgs> audioRequested;
};

extern ofCoreEvents ofEvents;

// Adds listener->method (taking const void* sender and ArgumentsType&) to event.
template <class EventType, typename ArgumentsType, class ListenerClass>
void ofAddListener(EventType& event, ListenerClass* listener, void (ListenerClass::*method)(const void*, ArgumentsType&)) {
    event += Poco::delegate(listener, method);
}

// Removes a listener added with ofAddListener.
template <class EventType, typename ArgumentsType, class ListenerClass>
void ofRemoveListener(EventType& event, ListenerClass* listener, void (ListenerClass::*method)(const void*, ArgumentsType&)) {
    event -= Poco::delegate(listener, method);
}

// Notifies event with args and no sender.
template <class EventType, typename ArgumentsType>
void ofNotifyEvent(EventType& event, ArgumentsType& args) {
    event.notify(nullptr, args);
}
