// The device's voices, kept current: the list arrives late on some platforms.
import * as React from 'react';
import { deviceSpeech } from './deviceSpeech';
import type { DeviceVoice } from './speechTypes';

export function useDeviceVoices(): DeviceVoice[] {
  const [voices, setVoices] = React.useState<DeviceVoice[]>(() => deviceSpeech.voices());
  React.useEffect(() => {
    setVoices(deviceSpeech.voices());
    return deviceSpeech.onVoicesChanged(() => setVoices(deviceSpeech.voices()));
  }, []);
  return voices;
}
