import type { Config } from 'tailwindcss';

declare const preset: Config;
export default preset;
