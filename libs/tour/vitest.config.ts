import { defineProject } from 'vitest/config';

export default defineProject({ test: { name: 'tour', environment: 'node' } });
