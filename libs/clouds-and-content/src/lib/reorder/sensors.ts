// How a drag starts: after a few pixels of mouse movement, after a finger has held still for 180 ms
// (moving further first lets the page scroll), or from the keyboard.
import { KeyboardSensor, MouseSensor, TouchSensor, useSensor, useSensors, type Modifier } from '@dnd-kit/core';
import { centredKeyboardCoordinates } from './keyboardMoves';

export const TOUCH_HOLD_MS = 180;
export const TOUCH_TOLERANCE_PX = 8;

export function useReorderSensors(mouseDistancePx: number) {
  return useSensors(
    useSensor(MouseSensor, { activationConstraint: { distance: mouseDistancePx } }),
    useSensor(TouchSensor, { activationConstraint: { delay: TOUCH_HOLD_MS, tolerance: TOUCH_TOLERANCE_PX } }),
    useSensor(KeyboardSensor, { coordinateGetter: centredKeyboardCoordinates }),
  );
}

export const alongVerticalAxis: Modifier = ({ transform }) => ({ ...transform, x: 0 });
export const alongHorizontalAxis: Modifier = ({ transform }) => ({ ...transform, y: 0 });
