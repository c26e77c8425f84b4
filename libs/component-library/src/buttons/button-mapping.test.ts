import { describe, expect, it } from 'vitest';
import { designSystemButtonLook, type LegacyButtonLook } from './button-mapping';

describe('legacy button look', () => {
  it.each<[LegacyButtonLook, ReturnType<typeof designSystemButtonLook>]>([
    [{}, { variant: 'default', size: 'default' }],
    [{ variant: 'primary' }, { variant: 'default', size: 'default' }],
    [{ variant: 'secondary' }, { variant: 'secondary', size: 'default' }],
    [{ variant: 'danger' }, { variant: 'destructive', size: 'default' }],
    [{ variant: 'light' }, { variant: 'ghost', size: 'default' }],
    [{ variant: 'link' }, { variant: 'link', size: 'default' }],
    [{ variant: 'none' }, { variant: null, size: 'default' }],
    [{ variant: 'warning' }, { variant: 'default', size: 'default' }],
    [{ variant: 'danger', outline: true }, { variant: 'outline', size: 'default' }],
    [{ variant: 'none', outline: true }, { variant: 'outline', size: 'default' }],
    [{ size: 'sm' }, { variant: 'default', size: 'sm' }],
    [{ size: 'lg' }, { variant: 'default', size: 'lg' }],
    [{ size: 'lg', icon: true }, { variant: 'default', size: 'icon' }],
  ])('%o is drawn as %o', (input, expected) => {
    expect(designSystemButtonLook(input)).toEqual(expected);
  });
});
