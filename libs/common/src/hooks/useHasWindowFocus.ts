import { useEffect, useRef, useState } from 'react';

/** Whether the window has focus; `onChange` hears every later change, never the starting value. */
export function useHasWindowFocus(onChange?: (hasFocus: boolean) => void): boolean {
  const [hasFocus, setHasFocus] = useState(() => document.hasFocus());
  const onChangeRef = useRef(onChange);
  onChangeRef.current = onChange;

  useEffect(() => {
    const update = (next: boolean) => () => {
      setHasFocus(next);
      onChangeRef.current?.(next);
    };
    const onFocus = update(true);
    const onBlur = update(false);
    window.addEventListener('focus', onFocus);
    window.addEventListener('blur', onBlur);
    return () => {
      window.removeEventListener('focus', onFocus);
      window.removeEventListener('blur', onBlur);
    };
  }, []);

  return hasFocus;
}
